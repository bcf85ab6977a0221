// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

// The window's icon as the build stored it, which costs no decoding and no
// image plugin before the first frame; decoded from its file when the
// program holds none.
QIcon storedAppIcon();
