// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

// Whether the toolkit has any way to open the window: a display to connect
// to (DISPLAY or WAYLAND_DISPLAY), or a platform named by QT_QPA_PLATFORM or
// by a -platform argument. Asked before the toolkit starts, which would
// otherwise abort.
bool desktopSessionReachable(int argc, const char* const argv[]);

// The one sentence said when it is not.
inline constexpr const char* NO_DESKTOP_MESSAGE =
    "vending-machine: no desktop session here (neither DISPLAY nor WAYLAND_DISPLAY is set), so "
    "the window cannot open; run it on a desktop, or off-screen with: "
    "xvfb-run -s '-screen 0 800x600x24' vending-machine\n";
