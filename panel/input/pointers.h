// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include "panel/art/artwork.h"

#include <QCursor>

#include <string_view>

// The pointers a drag shows.

// The hand that tells whether a coin may be dropped, with the hot spot at
// HAND_HOT_SPOT, drawn for `devicePixelRatio`; without a ratio, the
// application's.
QCursor handCursor(Hand hand);
QCursor handCursor(Hand hand, qreal devicePixelRatio);

// The icon of the coin whose picture is `image` as a pointer, at most 64
// device-independent pixels across and held at its centre.
QCursor coinCursor(std::string_view image);

// A dotted outline of `size`, held at `hotSpot`: the drag image of a
// picture that has none of its own.
QCursor outlineCursor(QSize size, QPoint hotSpot);
