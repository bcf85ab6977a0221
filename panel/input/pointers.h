// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include "core/coins.h"
#include "panel/art/artwork.h"

#include <QCursor>

class QScreen;

// The pointers the window shows on `screen`, at its density, each held
// where the window system expects its hot spot.

// The hand that tells whether a coin may be dropped, held at its fingertip.
QCursor handCursor(Hand hand, const QScreen* screen);
// The icon of `coin`, held at its centre.
QCursor coinCursor(const Coin& coin, const QScreen* screen);
// A dotted outline of `size` device-independent pixels, held at `hotSpot`.
QCursor outlineCursor(QSize size, QPoint hotSpot, const QScreen* screen);
