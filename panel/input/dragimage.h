// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

// What a coin shows while it is dragged, and how crossing the panel changes it.
enum class DragImage { OwnIcon, RefusingHand, PointingHand };

// What lies under the pointer during a drag.
enum class Under { BareSurface, Slot, OtherControl, Outside };

// The drag image a coin keeps after its drag passes over `under`: the bare
// window refuses it, the slot takes it, anything else leaves it as it was.
constexpr DragImage dragImageOver(Under under, DragImage current) {
    switch (under) {
    case Under::BareSurface:
        return DragImage::RefusingHand;
    case Under::Slot:
        return DragImage::PointingHand;
    case Under::OtherControl:
    case Under::Outside:
        break;
    }
    return current;
}
