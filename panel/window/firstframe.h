// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>

// The window's first frame: all that the window shows before its user does
// anything, the controls included, as one picture. The build makes it at
// pixel ratios 1 and 2 (vending-compose-first-frame) and the program holds
// it, so that the first paint is one blit and the controls can be made
// after it.

// What the controls' pixels depend on besides the layout, the artwork and
// the fonts: a digest of the style and the palette they are drawn in now.
QByteArray controlsLook();

// The first frame at `devicePixelRatio` that the program holds, when it was
// made in the look the controls have now; null otherwise (and in programs
// built without it).
QImage storedFirstFrame(qreal devicePixelRatio);
