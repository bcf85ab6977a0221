// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/coindrag.h"

#include "panel/artwork.h"
#include "panel/layout.h"
#include "panel/ownsurface.h"
#include "panel/pointerloss.h"
#include "panel/pointers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

// Lets the user drag pictures onto the slot, with the mouse cursor as the dragged image. A left
// press on a picture added by addSource runs start, moves run moveTo, and finish ends the drag and
// reports a drop on the slot. While a drag runs, the filter also sits on the application, to catch
// endings that never reach the picture. m_dragged is set just for that time; m_draggedCoin stays
// null for a picture that is no coin. Per-coin arrays follow the order of COINS, so coinIndex
// needs a coin's source.
int coinIndex(DropSource source) {
    return static_cast<int>(findCoin(source) - COINS.data());
}

} // namespace

CoinDrag::CoinDrag(QWidget* window, QWidget* slot, Drop drop)
    : QObject(window), m_window(window), m_slot(slot), m_drop(std::move(drop)) {}

// Also sets the cursors of the pictures known so far; one added later gets its cursor at the next
// call.
void CoinDrag::loadPointers() {
    const QScreen* screen = m_window->screen();
    hand(Hand::Refusing) = handCursor(Hand::Refusing, screen);
    hand(Hand::Pointing) = handCursor(Hand::Pointing, screen);
    for (std::size_t i = 0; i < COINS.size(); ++i)
        m_coinCursor[i] = coinCursor(COINS[i], screen);
    for (auto it = m_sources.cbegin(); it != m_sources.cend(); ++it) {
        // Tested first because coinIndex subtracts pointers and cannot take a source without a
        // coin.
        if (findCoin(it.value()))
            static_cast<QWidget*>(it.key())->setCursor(m_coinCursor[coinIndex(it.value())]);
    }
}

CoinDrag::~CoinDrag() {
    // The override cursor belongs to the whole application and would outlive this object.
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
    // m_draggedCoin points into COINS, so the difference is the coin's index.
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

// The coin or outline must be settled before dragCursor is called, as it chooses between them. The
// input is remembered so that another device's events are not taken for this drag's.
void CoinDrag::start(QWidget* picture, DropSource source, const QMouseEvent* press) {
    m_draggedCoin = findCoin(source);
    if (!m_draggedCoin)
        m_outline = outlineCursor(picture->size(), press->position().toPoint(), m_window->screen());
    m_dragged = source;
    m_input = MouseInput::of(press);
    // Pushes one override cursor; moveTo only changes it, and finish or the destructor takes it
    // off again.
    QGuiApplication::setOverrideCursor(dragCursor());
    qApp->installEventFilter(this); // for Escape, a lost release and the window losing the mouse
}

void CoinDrag::moveTo(QPoint globalPos) {
    // A picture that is no coin keeps its outline cursor for the whole drag.
    if (!m_draggedCoin)
        return;
    // A reference into the per-coin array: the image outlasts the drag, and the coin's next drag
    // starts with it.
    DragImage& image = m_dragImage[static_cast<std::size_t>(m_draggedCoin - COINS.data())];
    const DragImage next = dragImageOver(underPoint(m_window->mapFromGlobal(globalPos)), image);
    if (next != image) {
        image = next;
        QGuiApplication::changeOverrideCursor(dragCursor());
    }
}

void CoinDrag::finish(std::optional<QPoint> releaseGlobalPos) {
    // Copied out before the reset. All drag state is cleared before m_drop runs, so the callback
    // finds no drag in progress.
    const DropSource source = *m_dragged;
    m_dragged.reset();
    m_draggedCoin = nullptr;
    qApp->removeEventFilter(this);
    QGuiApplication::restoreOverrideCursor();
    // Without a position, as after Escape or a lost release, nothing is dropped.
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
        // Seen first where the toolkit takes it in, so a release it does not
        // pass on to the source, or a press it hands to another control,
        // still ends the drag.
        switch (m_dragged ? endingOf(mouse) : Ending::None) {
        case Ending::None:
            break;
        case Ending::Lost:
            finish(std::nullopt);
            break;
        case Ending::Released:
            finish(mouse->globalPosition().toPoint());
            break;
        }
        // Reached even when the event has just ended a drag, so a press that reveals a lost
        // release can start a new drag at once. Events of other objects go on to their receivers.
        const auto source = m_sources.constFind(watched);
        return source != m_sources.cend() &&
               mouseOnSource(static_cast<QWidget*>(watched), *source, mouse);
    }
    case QEvent::KeyPress:
        if (m_dragged && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            finish(std::nullopt);
            // Consumed, so the Escape that cancels a drag does nothing else in the window.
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

CoinDrag::Ending CoinDrag::endingOf(const QMouseEvent* mouse) const {
    const bool own = MouseInput::of(mouse) == m_input;
    switch (mouse->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The left button is down all through a drag: a new press of it
        // means its release went elsewhere. Another input's press takes the
        // button state the drag's release would have changed.
        return !own || mouse->button() == Qt::LeftButton ? Ending::Lost : Ending::None;
    case QEvent::MouseMove:
        // Moving with the button up: its release went elsewhere. Another
        // input's moves say nothing of this one's button.
        return own && !(mouse->buttons() & Qt::LeftButton) ? Ending::Lost : Ending::None;
    case QEvent::MouseButtonRelease:
        // Releasing the right button, or any button of another input, leaves the drag running.
        return own && mouse->button() == Qt::LeftButton ? Ending::Released : Ending::None;
    default:
        return Ending::None;
    }
}

bool CoinDrag::mouseOnSource(QWidget* picture, DropSource source, QMouseEvent* mouse) {
    switch (mouse->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Other buttons are not consumed and reach the picture as usual.
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (!m_dragged)
            start(picture, source, mouse);
        return true;
    case QEvent::MouseMove:
        // Another input's moves must not steer the drag, so they pass through.
        if (!m_dragged || MouseInput::of(mouse) != m_input)
            return false;
        moveTo(mouse->globalPosition().toPoint());
        return true;
    default: // the drag's release has ended it already
        return false;
    }
}
