// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <string_view>

// The pictures built into the program, by the names the layout uses.

// The picture `name`; on a high-density screen its double-size rendering.
// With `shownSize` (device-independent pixels) it comes scaled to that size.
QImage artworkImage(std::string_view name, qreal devicePixelRatio = 1.0, QSize shownSize = {});
QPixmap artwork(std::string_view name, qreal devicePixelRatio = 1.0, QSize shownSize = {});

// The icon of the coin whose picture is `name` ("coin5c" ... "coin2d"); with
// a `devicePixelRatio` above 1 its double-size rendering, carrying that ratio.
QPixmap coinIcon(std::string_view name, qreal devicePixelRatio = 1.0);

enum class Hand { Pointing, Refusing };

// Where the hands' pointers are held, in device-independent pixels.
inline constexpr QPoint HAND_HOT_SPOT(12, 1);

// The picture of a hand pointer that tells whether a coin may be dropped:
// 32 x 32 device-independent pixels at `devicePixelRatio`, drawn from the
// double-size rendering above a ratio of 1 and scaled smoothly where the
// ratio is not 1 or 2.
QImage handPicture(Hand hand, qreal devicePixelRatio);

// The picture of the pointer that drags the coin whose picture is `name`:
// its icon at `devicePixelRatio`, shrunk to fit 64 device-independent pixels.
QImage coinPointerPicture(std::string_view name, qreal devicePixelRatio);

// The window and program icon, decoded from its file, and its picture.
QIcon appIcon();
QImage appIconPicture();
