// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include "core/coins.h"
#include "panel/art/artwork.h"
#include "panel/input/dragimage.h"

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
// the slot drops the source there. The drag ends with nothing dropped when
// the button comes up anywhere else, on Escape, or when the window loses
// the pointer (see losesPointer) or the release is found lost; the next
// press on a source starts a new drag of it.
class CoinDrag : public QObject {
public:
    using Drop = std::function<void(DropSource)>;

    CoinDrag(QWidget* window, QWidget* slot, Drop drop);
    ~CoinDrag() override;

    // `picture` becomes a drag source for `source`.
    void addSource(QWidget* picture, DropSource source);
    // Makes the pointers and gives each coin its own; until then the drag
    // shows the default pointer.
    void loadPointers();

    bool isDragging() const { return m_dragged.has_value(); }
    // The drag image of `coin`, kept from drag to drag.
    DragImage dragImage(const Coin& coin) const;
    // What lies under `windowPos`, a point in the window's coordinates.
    Under underPoint(QPoint windowPos) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Handles a mouse event on the drag source `picture` of `source`; true
    // when it was the drag's.
    bool mouseOnSource(QWidget* picture, DropSource source, QMouseEvent* mouse);
    static bool releaseWasLost(const QMouseEvent* mouse);
    void start(QWidget* picture, DropSource source, QPoint pressPos);
    void moveTo(QPoint globalPos);
    void finish(std::optional<QPoint> releaseGlobalPos);
    // The pointer the drag shows now.
    QCursor dragCursor() const;
    QCursor& hand(Hand hand) { return m_hands[static_cast<std::size_t>(hand)]; }
    const QCursor& hand(Hand hand) const { return m_hands[static_cast<std::size_t>(hand)]; }

    QWidget* m_window;
    QWidget* m_slot;
    Drop m_drop;
    QHash<QObject*, DropSource> m_sources; // the pictures that can be dragged
    std::array<DragImage, COINS.size()> m_dragImage{};
    std::array<QCursor, COINS.size()> m_coinCursor;
    QCursor m_outline;              // the can's, set when its drag starts
    std::array<QCursor, 2> m_hands; // by Hand
    std::optional<DropSource> m_dragged;
    const Coin* m_draggedCoin = nullptr; // the coin being dragged, none for the can
};
