// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <string_view>

// How the program reaches the buses a screen reader talks over. Both are
// settled in the environment before the toolkit starts, which reads it then.

// Whether D-Bus can find a session bus, the one the accessibility bus is
// asked for: one named by DBUS_SESSION_BUS_ADDRESS, the user's bus socket
// in XDG_RUNTIME_DIR, or D-Bus's X11 autolaunch helper, dbus-launch, which
// finds or starts one for the display and which D-Bus looks for in
// `helperFolder` and then on PATH. When in doubt it says yes.
bool sessionBusFindable(std::string_view helperFolder = "/usr/bin");

// How long a bus may take to answer the program's first call before the
// program goes on without it.
inline constexpr std::chrono::milliseconds BUS_ANSWER_LIMIT{1000};

// Below Qt 6.8, turns the toolkit's side of AT-SPI on from the start,
// unless the environment already says. Where no session bus can be found,
// D-Bus is told so at once: it would otherwise fork the missing helper
// before the first frame, from a process whose threads are running, to
// learn the same.
// `helperFolder` as for sessionBusFindable.
//
// A bus that takes the connection but does not answer within `limit` (a bus
// daemon that is stopped, a socket no one serves) is left out as if it were
// not there: the toolkit would wait for it without a limit before the window
// is first drawn. The session bus is then one D-Bus does not try, and the
// accessibility bus named by AT_SPI_BUS_ADDRESS is looked for through the
// session bus instead. Returns whether a bus was left out.
bool prepareScreenReaderBus(std::string_view helperFolder = "/usr/bin",
                            std::chrono::milliseconds limit = BUS_ANSWER_LIMIT);

// What the program says, once, when it leaves a bus out.
inline constexpr const char* SILENT_BUS_MESSAGE =
    "The desktop's message bus does not answer, so screen readers may not reach the machine.\n";

// The session bus address that tells D-Bus there is none: its transport is
// none D-Bus knows, so a connection fails without trying anything.
inline constexpr const char* NO_SESSION_BUS = "disabled:";
