// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#pragma once

#include "core/machinestate.h"
#include "panel/art/layout.h"

#include <QImage>
#include <QRegion>

#include <array>

// How the background picture is laid out, in device pixels:
//
//   +-----------------------------------------+
//   |                                         |
//   |  the window: the stand, the lines, the  |  the window's height
//   |  tray, the slot and the coins, on the   |  times the ratio
//   |  window's white                         |
//   |                                         |
//   +-------+-------+-------+-------+---------+
//   | sel 0 | sel 1 | sel 2 | sel 3 | sel 4   |  one cell each, as large
//   +-------+-------+-------+-------+---------+  as the largest selection
//   | sel 5 | sel 6 | sel 7 | sel 8 | sel 9   |  picture; each picture at
//   +-------+-------+-------+-------+---------+  its own size, top left
//
// The picture is as wide as the wider of the window and the cells' rows.
struct BackgroundLayout {
    QImage::Format format; // of the picture and of the file's pixels
    int bytesPerPixel;     // in that format
    int selectionColumns;  // cells in a row below the window
};
inline constexpr BackgroundLayout BACKGROUND_LAYOUT{QImage::Format_RGB32, 4, 5};

// Everything on the window that never changes, as one picture: the stand, the
// lines, the tray, the slot and the coins where the layout puts them, on the
// window's white. Below the window's height it holds the selections' pictures
// at their own sizes, for the buttons to draw (see BACKGROUND_LAYOUT).
struct Background {
    QImage picture; // device pixels, with the device pixel ratio set
    // Where each selection's picture lies in `picture`, in device pixels.
    std::array<QRect, SELECTION_COUNT> selectionPictures{};

    // The picture of selection `index`, sharing the background's pixels.
    QImage selectionPicture(int index) const;
};

// Whether `control` is drawn into the background rather than by a widget of
// its own: the lines and rectangles, and every picture but the can, which moves.
bool drawnInBackground(const Control& control);

// The picture of the picture control `control` as the background draws it
// at `ratio`: decoded for its box and, where it is stretched, filling the
// box's device pixels. Null when it cannot be read.
QImage backgroundPicture(const Control& control, qreal ratio);

// The part of the window that `control` covers in the background, opaquely.
QRegion coverOf(const Control& control);

// The part of the window where the background's parts that lie above
// `control` in the layout's stacking cover it.
QRegion coverAbove(const Control& control);

// The background of the window at `devicePixelRatio`, drawn afresh from the
// layout and the artwork.
Background composeBackground(qreal devicePixelRatio);
