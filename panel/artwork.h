// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <QCursor>
#include <QPixmap>

#include <string_view>

// The pictures built into the program, by the names the layout uses.

// The picture `name`; on a high-density screen its double-size rendering.
// With `shownSize` (device-independent pixels) it comes scaled to that size.
QPixmap artwork(std::string_view name, qreal devicePixelRatio = 1.0, QSize shownSize = {});

// The icon of the coin whose picture is `name` ("coin5c" ... "coin2d").
QPixmap coinIcon(std::string_view name);

enum class Hand { Pointing, Refusing };

// The 32 x 32 hand pointers that tell whether a coin may be dropped.
QCursor handCursor(Hand hand);

// The window and program icon.
QIcon appIcon();
