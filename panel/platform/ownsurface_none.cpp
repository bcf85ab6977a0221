// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

// Built where the X server cannot be asked (no xcb): every window system is
// taken to show the window where it lies.

#include "panel/platform/platform.h"

bool ownsSurfaceAt(const QWidget*, QPoint) {
    return true;
}
