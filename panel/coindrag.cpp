// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "coindrag.h"

#include "artwork.h"
#include "layout.h"
#include "ownsurface.h"
#include "pointerloss.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

constexpr int LARGEST_POINTER = 64; // device-independent pixels; coin icons are shrunk to this

// The coin's icon as a pointer, held at its centre (in the icon's own pixels,
// as the X11 pointer takes them).
QCursor coinCursor(const Coin& coin) {
    QPixmap icon = coinIcon(findControl(coin.picture)->look.image, qApp->devicePixelRatio());
    const int largest = qRound(LARGEST_POINTER * icon.devicePixelRatio());
    if (icon.width() > largest || icon.height() > largest) {
        const qreal ratio = icon.devicePixelRatio();
        icon = icon.scaled(largest, largest, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        icon.setDevicePixelRatio(ratio);
    }
    return QCursor(icon, icon.width() / 2, icon.height() / 2);
}

// A dotted outline of `size`, held where the picture was pressed.
QCursor outlineCursor(QSize size, QPoint hotSpot) {
    QPixmap outline(size);
    outline.fill(Qt::transparent);
    QPainter painter(&outline);
    painter.setPen(QPen(Qt::black, 2, Qt::DotLine));
    painter.drawRect(QRect(QPoint(1, 1), size - QSize(2, 2)));
    return QCursor(outline, hotSpot.x(), hotSpot.y());
}

int coinIndex(DropSource source) {
    return static_cast<int>(findCoin(source) - COINS.data());
}

} // namespace

CoinDrag::CoinDrag(QWidget* window, QWidget* slot, Drop drop)
    : QObject(window), m_window(window), m_slot(slot), m_drop(std::move(drop)) {}

void CoinDrag::loadPointers() {
    m_hands[0] = handCursor(Hand::Refusing);
    m_hands[1] = handCursor(Hand::Pointing);
    for (std::size_t i = 0; i < COINS.size(); ++i)
        m_coinCursor[i] = coinCursor(COINS[i]);
    for (QWidget* picture : m_sources) {
        const auto source = static_cast<DropSource>(picture->property("dropSource").toInt());
        if (findCoin(source))
            picture->setCursor(m_coinCursor[coinIndex(source)]);
    }
}

CoinDrag::~CoinDrag() {
    if (m_dragged)
        QGuiApplication::restoreOverrideCursor();
}

void CoinDrag::addSource(QWidget* picture, DropSource source) {
    picture->setProperty("dropSource", static_cast<int>(source));
    m_sources.push_back(picture);
    picture->installEventFilter(this);
}

DragImage CoinDrag::dragImage(const Coin& coin) const {
    return m_dragImage[coinIndex(coin.source)];
}

Under CoinDrag::underPoint(QPoint windowPos) const {
    if (!m_window->rect().contains(windowPos))
        return Under::Outside;
    const QWidget* child = m_window->childAt(windowPos); // skips the shapes and lines
    if (!child)
        return Under::BareSurface;
    return child == m_slot ? Under::Slot : Under::OtherControl;
}

QCursor CoinDrag::cursorFor(DropSource source) const {
    if (!findCoin(source))
        return m_outline;
    switch (m_dragImage[coinIndex(source)]) {
    case DragImage::RefusingHand:
        return m_hands[0];
    case DragImage::PointingHand:
        return m_hands[1];
    case DragImage::OwnIcon:
        break;
    }
    return m_coinCursor[coinIndex(source)];
}

void CoinDrag::start(QWidget* picture, QPoint pressPos) {
    const auto source = static_cast<DropSource>(picture->property("dropSource").toInt());
    if (!findCoin(source))
        m_outline = outlineCursor(picture->size(), pressPos);
    m_dragged = source;
    QGuiApplication::setOverrideCursor(cursorFor(source));
    qApp->installEventFilter(this); // for Escape, a lost release and the window losing the mouse
}

void CoinDrag::moveTo(QPoint globalPos) {
    const Coin* coin = findCoin(*m_dragged);
    if (!coin)
        return;
    DragImage& image = m_dragImage[coinIndex(coin->source)];
    const DragImage next = dragImageOver(underPoint(m_window->mapFromGlobal(globalPos)), image);
    if (next != image) {
        image = next;
        QGuiApplication::changeOverrideCursor(cursorFor(coin->source));
    }
}

void CoinDrag::finish(std::optional<QPoint> releaseGlobalPos) {
    const DropSource source = *m_dragged;
    m_dragged.reset();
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
        return watched->property("dropSource").isValid() &&
               mouseOnSource(static_cast<QWidget*>(watched), mouse);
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

bool CoinDrag::mouseOnSource(QWidget* picture, QMouseEvent* mouse) {
    const bool left = mouse->button() == Qt::LeftButton;
    switch (mouse->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!left)
            return false;
        if (!m_dragged)
            start(picture, mouse->position().toPoint());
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
