// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include "core/coins.h"
#include "panel/art/artwork.h"
#include "panel/input/dragimage.h"
#include "panel/platform/mouseinput.h"

#include <QCursor>
#include <QHash>
#include <QObject>

#include <array>
#include <functional>
#include <optional>

class QMouseEvent;
class QWidget;

// Dragging coins and the can inside the window. A press on a source starts
// the drag at once; the picture stays put and the pointer shows the drag
// image, which changes as the pointer crosses the window; letting go over
// the slot drops the source there. The drag belongs to the input that
// pressed (a mouse, a finger, another pointer): only its moves move the
// drag, and its release ends it wherever the toolkit delivers it. Every way
// a drag ends is a DragEnd, and each goes through end(), which restores the
// pointer at once; the next press on a source starts a new drag of it.
class CoinDrag : public QObject {
public:
    using Drop = std::function<void(DropSource)>;

    // How a drag ends. Only Drop, the button let go over the slot, drops
    // the source there; every end restores the pointer.
    enum class DragEnd {
        Drop,        // the button came up, over the slot or anywhere else
        Escape,      // the user pressed Escape
        LostRelease, // the same input presses again or moves with the button up
        OtherInput,  // another input presses, taking the one button state the
                     // toolkit keeps for all
        PointerLost, // the window lost the pointer (see losesPointer)
        WindowGone,  // the window is destroyed in the middle of the drag
    };

    CoinDrag(QWidget* window, QWidget* slot, Drop drop);
    ~CoinDrag() override;

    // `picture` becomes a drag source for `source`.
    void addSource(QWidget* picture, DropSource source);
    // Drops the pointers made for the screen the window was on: each is
    // made again for the window's screen when first shown, a coin's own as
    // the pointer first comes over the coin (or presses it).
    void forgetPointers();

    bool isDragging() const { return m_drag.has_value(); }
    // The drag image of `coin`, kept from drag to drag.
    DragImage dragImage(const Coin& coin) const;
    // What lies under `windowPos`, a point in the window's coordinates.
    Under underPoint(QPoint windowPos) const;

protected:
    // On the sources: a press starts a drag.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What is dragged, held from the press to the end.
    struct Dragged {
        DropSource source;
        int coin;         // index in COINS, -1 for the can
        QCursor outline;  // the can's drag image
        MouseInput input; // the input whose press started the drag
    };

    // Application-wide while a drag lasts: everything but its start.
    bool duringDrag(QObject* watched, QEvent* event);
    // How `mouse`, seen anywhere during the drag, ends it, if it does.
    std::optional<DragEnd> endingOf(const QMouseEvent* mouse) const;
    // A mouse event on `watched`, when it is a source; true when it was the
    // drag's: a press that starts one, or a move of the drag's own input.
    bool mouseOnSource(QObject* watched, QMouseEvent* mouse);
    void start(QWidget* picture, DropSource source, const QMouseEvent* press);
    void moveTo(QPoint windowPos);
    // Ends the drag for `reason`; `releaseWindowPos` is the window's pixel
    // where a Drop let go.
    void end(DragEnd reason, QPoint releaseWindowPos = {});
    // The window's pixel under `mouse`, seen on `watched`.
    QPoint windowPixelOf(const QObject* watched, const QMouseEvent* mouse) const;
    // The pointer the drag shows now.
    QCursor dragCursor() const;
    // Each pointer, made when first asked for.
    const QCursor& hand(Hand hand) const;
    const QCursor& coinCursor(int coin) const;
    // The picture of a coin, with the pointer over it, shows the coin's pointer.
    void showPointer(QWidget* picture);

    QWidget* m_window;
    QWidget* m_slot;
    Drop m_drop;
    QObject* m_gesture;                    // the application-wide filter, installed while dragging
    QHash<QObject*, DropSource> m_sources; // the pictures that can be dragged
    std::array<DragImage, COINS.size()> m_dragImage{};
    mutable std::array<std::optional<QCursor>, COINS.size()> m_coinCursor;
    mutable std::array<std::optional<QCursor>, 2> m_hands; // by Hand
    std::optional<Dragged> m_drag;
};
