// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

// How the program reaches the buses a screen reader talks over. Both are
// settled in the environment before the toolkit starts, which reads it then.

// Whether D-Bus can find a session bus, the one the accessibility bus is
// asked for: one named by DBUS_SESSION_BUS_ADDRESS, the user's bus socket
// in XDG_RUNTIME_DIR, or D-Bus's X11 autolaunch helper, dbus-launch, which
// finds or starts one for the display and which D-Bus looks for in
// `helperFolder` and then on PATH. When in doubt it says yes.
bool sessionBusFindable(std::string_view helperFolder = "/usr/bin");

// Below Qt 6.8, turns the toolkit's side of AT-SPI on from the start,
// unless the environment already says. Where no session bus can be found,
// D-Bus is told so at once: it would otherwise fork the missing helper
// before the first frame, from a process whose threads are running, to
// learn the same.
// `helperFolder` as for sessionBusFindable.
void prepareScreenReaderBus(std::string_view helperFolder = "/usr/bin");

// The session bus address that tells D-Bus there is none: its transport is
// none D-Bus knows, so a connection fails without trying anything.
inline constexpr const char* NO_SESSION_BUS = "disabled:";
