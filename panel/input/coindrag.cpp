// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/input/coindrag.h"

#include "panel/art/artwork.h"
#include "panel/art/layout.h"
#include "panel/input/pointers.h"
#include "panel/platform/windowsystem.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QtMath>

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

void CoinDrag::forgetPointers() {
    for (std::optional<QCursor>& pointer : m_hands)
        pointer.reset();
    for (std::optional<QCursor>& pointer : m_coinCursor)
        pointer.reset();
    for (auto it = m_sources.cbegin(); it != m_sources.cend(); ++it) {
        auto* picture = static_cast<QWidget*>(it.key());
        if (coinIndex(it.value()) >= 0 && picture->testAttribute(Qt::WA_SetCursor))
            picture->unsetCursor();
        if (picture->underMouse())
            showPointer(picture); // at once where it is seen now
    }
}

void CoinDrag::showPointer(QWidget* picture) {
    const int coin = coinIndex(m_sources.value(picture, DropSource::OtherPicture));
    if (coin >= 0 && !picture->testAttribute(Qt::WA_SetCursor))
        picture->setCursor(coinCursor(coin));
}

const QCursor& CoinDrag::coinCursor(int coin) const {
    std::optional<QCursor>& pointer = m_coinCursor[static_cast<std::size_t>(coin)];
    if (!pointer)
        pointer = ::coinCursor(COINS[static_cast<std::size_t>(coin)], m_window->screen());
    return *pointer;
}

const QCursor& CoinDrag::hand(Hand which) const {
    std::optional<QCursor>& pointer = m_hands[static_cast<std::size_t>(which)];
    if (!pointer)
        pointer = handCursor(which, m_window->screen());
    return *pointer;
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

// The window's pixel under the mouse. At a ratio above 1 the pointer lies
// between logical pixels and belongs to the one it is in, so the slot's edges
// fall on the device pixels its picture covers. The toolkit rounds the
// positions it hands on to the widgets; the event the native window takes in,
// which this sees first, has the exact one, from the window's own corner.
QPoint CoinDrag::windowPixelOf(const QObject* watched, const QMouseEvent* mouse) const {
    const QPointF pos = watched->isWindowType()
                            ? m_window->mapFrom(m_window->window(), mouse->position())
                            : m_window->mapFromGlobal(mouse->globalPosition());
    return {qFloor(pos.x()), qFloor(pos.y())};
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
    return coinCursor(m_drag->coin);
}

void CoinDrag::start(QWidget* picture, DropSource source, const QMouseEvent* press) {
    const int coin = coinIndex(source);
    if (coin >= 0) {
        // Pressed without the window seeing the pointer come in first.
        if (!picture->testAttribute(Qt::WA_SetCursor))
            picture->setCursor(coinCursor(coin));
        // Made now, so that crossing the window shows them at once.
        hand(Hand::Refusing);
        hand(Hand::Pointing);
    }
    const QPoint pressPos = press->position().toPoint();
    m_drag =
        Dragged{source, coin,
                coin < 0 ? outlineCursor(picture->size(), pressPos, m_window->screen()) : QCursor(),
                MouseInput::of(press)};
    QGuiApplication::setOverrideCursor(dragCursor());
    qApp->installEventFilter(m_gesture);
}

void CoinDrag::moveTo(QPoint windowPos) {
    if (m_drag->coin < 0)
        return;
    DragImage& image = m_dragImage[m_drag->coin];
    const DragImage next = dragImageOver(underPoint(windowPos), image);
    if (next != image) {
        image = next;
        QGuiApplication::changeOverrideCursor(dragCursor());
    }
}

void CoinDrag::end(DragEnd reason, QPoint releaseWindowPos) {
    const DropSource source = m_drag->source;
    // What lies under the release is asked before the pointer changes back:
    // once it shows the arrow, the drop has been decided.
    const bool onSlot = reason == DragEnd::Drop && underPoint(releaseWindowPos) == Under::Slot &&
                        ownsSurfaceAt(m_window, m_window->mapToGlobal(releaseWindowPos));
    m_drag.reset();
    qApp->removeEventFilter(m_gesture);
    QGuiApplication::restoreOverrideCursor();
    switch (reason) {
    case DragEnd::Drop:
        if (onSlot)
            m_drop(source);
        break;
    case DragEnd::PointerLost:
        forgetPress(m_window);
        forgetPointerOver(m_window);
        break;
    case DragEnd::Escape:
    case DragEnd::LostRelease:
    case DragEnd::OtherInput:
    case DragEnd::WindowGone:
        break;
    }
}

bool CoinDrag::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) // the window system wants its pointer now
        showPointer(static_cast<QWidget*>(watched));
    if (!m_drag &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        return mouseOnSource(watched, static_cast<QMouseEvent*>(event));
    return QObject::eventFilter(watched, event);
}

std::optional<CoinDrag::DragEnd> CoinDrag::endingOf(const QMouseEvent* mouse) const {
    const bool own = MouseInput::of(mouse) == m_drag->input;
    const bool left = mouse->button() == Qt::LeftButton;
    switch (mouse->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The left button is down all through a drag: a new press of it
        // means its release went elsewhere.
        if (!own)
            return DragEnd::OtherInput;
        return left ? std::optional(DragEnd::LostRelease) : std::nullopt;
    case QEvent::MouseMove:
        // Moving with the button up: its release went elsewhere. Another
        // input's moves say nothing of this one's button.
        if (own && !(mouse->buttons() & Qt::LeftButton))
            return DragEnd::LostRelease;
        return std::nullopt;
    case QEvent::MouseButtonRelease:
        return own && left ? std::optional(DragEnd::Drop) : std::nullopt;
    default:
        return std::nullopt;
    }
}

bool CoinDrag::mouseOnSource(QObject* watched, QMouseEvent* mouse) {
    const auto source = m_sources.constFind(watched);
    if (source == m_sources.cend())
        return false;
    switch (mouse->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (!m_drag)
            start(static_cast<QWidget*>(watched), *source, mouse);
        return true;
    case QEvent::MouseMove:
        if (!m_drag || MouseInput::of(mouse) != m_drag->input)
            return false;
        moveTo(windowPixelOf(watched, mouse));
        return true;
    default: // the drag's release has ended it already
        return false;
    }
}

bool CoinDrag::duringDrag(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Seen first where the toolkit takes it in, so a release it does not
        // pass on to the source, or a press it hands to another control,
        // still ends the drag.
        if (const std::optional<DragEnd> ending = endingOf(mouse))
            end(*ending, windowPixelOf(watched, mouse));
        return mouseOnSource(watched, mouse);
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
