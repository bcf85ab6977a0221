// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#pragma once

#include "panel/art/background.h"

// The window's background at `devicePixelRatio`: at 1 and 2 the one the build
// composed and stored in the program, which costs no decoding; at any other
// ratio composed once at run time.
const Background& windowBackground(qreal devicePixelRatio);
