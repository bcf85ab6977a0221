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

// The place of `source` in COINS, or -1 for the can.
int coinIndex(DropSource source) {
    const Coin* coin = findCoin(source);
    return coin ? static_cast<int>(coin - COINS.data()) : -1;
}

// Hands every event it sees to `filter`.
class Hook : public QObject {
public:
    using Filter = std::function<bool(QObject*, QEvent*)>;
    Hook(QObject* parent, Filter filter) : QObject(parent), m_filter(std::move(filter)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return m_filter(watched, event); }

private:
    Filter m_filter;
};

} // namespace

CoinDrag::CoinDrag(QWidget* window, QWidget* slot, Drop drop)
    : QObject(window), m_window(window), m_slot(slot), m_drop(std::move(drop)),
      m_gesture(new Hook(
          this, [this](QObject* watched, QEvent* event) { return duringDrag(watched, event); })) {}

void CoinDrag::loadPointers() {
    hand(Hand::Refusing) = handCursor(Hand::Refusing);
    hand(Hand::Pointing) = handCursor(Hand::Pointing);
    for (std::size_t i = 0; i < COINS.size(); ++i)
        m_coinCursor[i] = coinCursor(coinControl(COINS[i].source).look.image);
    for (auto it = m_sources.cbegin(); it != m_sources.cend(); ++it) {
        if (const int coin = coinIndex(it.value()); coin >= 0)
            static_cast<QWidget*>(it.key())->setCursor(m_coinCursor[coin]);
    }
}

CoinDrag::~CoinDrag() {
    if (m_drag)
        end(DragEnd::WindowGone);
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
    if (m_drag->coin < 0)
        return m_drag->outline;
    switch (m_dragImage[m_drag->coin]) {
    case DragImage::RefusingHand:
        return hand(Hand::Refusing);
    case DragImage::PointingHand:
        return hand(Hand::Pointing);
    case DragImage::OwnIcon:
        break;
    }
    return m_coinCursor[m_drag->coin];
}

void CoinDrag::start(QWidget* picture, DropSource source, QPoint pressPos) {
    const int coin = coinIndex(source);
    m_drag = Dragged{source, coin, coin < 0 ? outlineCursor(picture->size(), pressPos) : QCursor()};
    QGuiApplication::setOverrideCursor(dragCursor());
    qApp->installEventFilter(m_gesture);
}

void CoinDrag::moveTo(QPoint globalPos) {
    if (m_drag->coin < 0)
        return;
    DragImage& image = m_dragImage[m_drag->coin];
    const DragImage next = dragImageOver(underPoint(m_window->mapFromGlobal(globalPos)), image);
    if (next != image) {
        image = next;
        QGuiApplication::changeOverrideCursor(dragCursor());
    }
}

void CoinDrag::end(DragEnd reason, QPoint releaseGlobalPos) {
    const DropSource source = m_drag->source;
    m_drag.reset();
    qApp->removeEventFilter(m_gesture);
    QGuiApplication::restoreOverrideCursor();
    switch (reason) {
    case DragEnd::Drop:
        if (underPoint(m_window->mapFromGlobal(releaseGlobalPos)) == Under::Slot &&
            ownsSurfaceAt(m_window, releaseGlobalPos))
            m_drop(source);
        break;
    case DragEnd::PointerLost:
        forgetPress(m_window);
        break;
    case DragEnd::Escape:
    case DragEnd::LostRelease:
    case DragEnd::WindowGone:
        break;
    }
}

bool CoinDrag::eventFilter(QObject* watched, QEvent* event) {
    if (!m_drag &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        return pressOnSource(watched, static_cast<QMouseEvent*>(event));
    return QObject::eventFilter(watched, event);
}

bool CoinDrag::pressOnSource(QObject* picture, QMouseEvent* mouse) {
    const auto source = m_sources.constFind(picture);
    if (source == m_sources.cend() || mouse->button() != Qt::LeftButton)
        return false;
    start(static_cast<QWidget*>(picture), *source, mouse->position().toPoint());
    return true;
}

bool CoinDrag::duringDrag(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The left button is down all through a drag: a new press of it, or
        // the pointer moving with it up, means its release went elsewhere.
        const bool left = mouse->button() == Qt::LeftButton;
        const bool lost =
            (event->type() == QEvent::MouseButtonPress && left) ||
            (event->type() == QEvent::MouseMove && !(mouse->buttons() & Qt::LeftButton));
        if (lost) {
            end(DragEnd::LostRelease);
            return event->type() == QEvent::MouseButtonPress && pressOnSource(watched, mouse);
        }
        if (!m_sources.contains(watched))
            return false;
        switch (event->type()) {
        case QEvent::MouseMove:
            moveTo(mouse->globalPosition().toPoint());
            return true;
        case QEvent::MouseButtonRelease:
            if (!left)
                return false;
            end(DragEnd::Drop, mouse->globalPosition().toPoint());
            return true;
        default: // a press of another button, or a double click, on a source
            return left;
        }
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            end(DragEnd::Escape);
            return true;
        }
        return false;
    default:
        if (losesPointer(m_window, watched, event))
            end(DragEnd::PointerLost);
        return false;
    }
}
