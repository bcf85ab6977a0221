// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/input/coindrag.h"

#include "panel/art/artwork.h"
#include "panel/art/layout.h"
#include "panel/input/pointers.h"
#include "panel/platform/platform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

int coinIndex(DropSource source) {
    return static_cast<int>(findCoin(source) - COINS.data());
}

} // namespace

CoinDrag::CoinDrag(QWidget* window, QWidget* slot, Drop drop)
    : QObject(window), m_window(window), m_slot(slot), m_drop(std::move(drop)) {}

void CoinDrag::loadPointers() {
    hand(Hand::Refusing) = handCursor(Hand::Refusing);
    hand(Hand::Pointing) = handCursor(Hand::Pointing);
    for (std::size_t i = 0; i < COINS.size(); ++i)
        m_coinCursor[i] = coinCursor(findControl(COINS[i].picture)->look.image);
    for (auto it = m_sources.cbegin(); it != m_sources.cend(); ++it) {
        if (findCoin(it.value()))
            static_cast<QWidget*>(it.key())->setCursor(m_coinCursor[coinIndex(it.value())]);
    }
}

CoinDrag::~CoinDrag() {
    if (m_dragged)
        QGuiApplication::restoreOverrideCursor();
}

void CoinDrag::addSource(QWidget* picture, DropSource source) {
    m_sources.insert(picture, source);
    picture->installEventFilter(this);
}

DragImage CoinDrag::dragImage(const Coin& coin) const {
    return m_dragImage[coinIndex(coin.source)];
}

Under CoinDrag::underPoint(QPoint windowPos) const {
    if (!m_window->rect().contains(windowPos))
        return Under::Outside;
    const QWidget* child = m_window->childAt(windowPos); // the lines and shapes have none
    if (!child)
        return Under::BareSurface;
    return child == m_slot ? Under::Slot : Under::OtherControl;
}

QCursor CoinDrag::dragCursor() const {
    if (!m_draggedCoin)
        return m_outline;
    const auto index = static_cast<std::size_t>(m_draggedCoin - COINS.data());
    switch (m_dragImage[index]) {
    case DragImage::RefusingHand:
        return hand(Hand::Refusing);
    case DragImage::PointingHand:
        return hand(Hand::Pointing);
    case DragImage::OwnIcon:
        break;
    }
    return m_coinCursor[index];
}

void CoinDrag::start(QWidget* picture, DropSource source, QPoint pressPos) {
    m_draggedCoin = findCoin(source);
    if (!m_draggedCoin)
        m_outline = outlineCursor(picture->size(), pressPos);
    m_dragged = source;
    QGuiApplication::setOverrideCursor(dragCursor());
    qApp->installEventFilter(this); // for Escape, a lost release and the window losing the mouse
}

void CoinDrag::moveTo(QPoint globalPos) {
    if (!m_draggedCoin)
        return;
    DragImage& image = m_dragImage[static_cast<std::size_t>(m_draggedCoin - COINS.data())];
    const DragImage next = dragImageOver(underPoint(m_window->mapFromGlobal(globalPos)), image);
    if (next != image) {
        image = next;
        QGuiApplication::changeOverrideCursor(dragCursor());
    }
}

void CoinDrag::finish(std::optional<QPoint> releaseGlobalPos) {
    const DropSource source = *m_dragged;
    m_dragged.reset();
    m_draggedCoin = nullptr;
    qApp->removeEventFilter(this);
    QGuiApplication::restoreOverrideCursor();
    if (releaseGlobalPos && underPoint(m_window->mapFromGlobal(*releaseGlobalPos)) == Under::Slot &&
        ownsSurfaceAt(m_window, *releaseGlobalPos))
        m_drop(source);
}

bool CoinDrag::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_dragged && releaseWasLost(mouse))
            finish(std::nullopt);
        const auto source = m_sources.constFind(watched);
        return source != m_sources.cend() &&
               mouseOnSource(static_cast<QWidget*>(watched), *source, mouse);
    }
    case QEvent::KeyPress:
        if (m_dragged && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            finish(std::nullopt);
            return true;
        }
        break;
    default:
        if (m_dragged && losesPointer(m_window, watched, event)) {
            finish(std::nullopt);
            forgetPress(m_window);
        }
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool CoinDrag::releaseWasLost(const QMouseEvent* mouse) {
    // The left button is down all through a drag: a new press of it, or the
    // pointer moving with it up, means its release went elsewhere.
    if (mouse->type() == QEvent::MouseButtonPress)
        return mouse->button() == Qt::LeftButton;
    if (mouse->type() == QEvent::MouseMove)
        return !(mouse->buttons() & Qt::LeftButton);
    return false;
}

bool CoinDrag::mouseOnSource(QWidget* picture, DropSource source, QMouseEvent* mouse) {
    const bool left = mouse->button() == Qt::LeftButton;
    switch (mouse->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!left)
            return false;
        if (!m_dragged)
            start(picture, source, mouse->position().toPoint());
        return true;
    case QEvent::MouseMove:
        if (!m_dragged)
            return false;
        moveTo(mouse->globalPosition().toPoint());
        return true;
    case QEvent::MouseButtonRelease:
        if (!m_dragged || !left)
            return false;
        finish(mouse->globalPosition().toPoint());
        return true;
    default:
        return false;
    }
}
