// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <string>
#include <string_view>

// Whether a D-Bus bus answers, asked the way D-Bus itself first asks it
// (a connection, the authentication, the Hello call) but without waiting
// longer than asked: D-Bus and the toolkit wait for a bus that never answers
// for good, on the thread that draws the window.
enum class BusAnswer {
    Answers,  // it answered in time, or D-Bus would fail at once (no one listens)
    Silent,   // it took the connection, or left it waiting, and said nothing in time
    Unprobed, // an address of a kind not asked here (not a unix socket): D-Bus's own
};

// Asks each of the address's entries (`address` as DBUS_SESSION_BUS_ADDRESS
// gives it: "unix:path=/run/user/1000/bus", entries separated by ';') in
// turn, as D-Bus does, each for at most `limit`. With `accessibilityBus`, a
// session bus that answers is asked too, within the same time, where its
// accessibility bus launcher says the accessibility bus is; the address is
// left there, or nothing when no launcher answers.
BusAnswer askBus(std::string_view address, std::chrono::milliseconds limit,
                 std::string* accessibilityBus = nullptr);
