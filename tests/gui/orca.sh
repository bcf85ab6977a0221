#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
#
# The machine played with the keyboard and the Orca screen reader alone, on
# a private X server and session bus. Orca starts after the window, as it
# may for a user, and it is Orca that starts the accessibility bus (through
# the session bus, as on a desktop that has none running); see orca-play.py.
# Usage: orca.sh PROGRAM
if [ -z "${VM_ORCA_SESSION:-}" ]; then
    # Settings of its own: a desktop setting left on by an earlier session
    # would turn accessibility on before Orca starts.
    VM_ORCA_SESSION=1 GSETTINGS_BACKEND=memory exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/session.sh"

start_x
# What the session bus starts (the accessibility bus, the registry that
# makes Orca's clicks and reads the keys) does so on this X server.
dbus-update-activation-environment DISPLAY
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
start_app "$1"
# Debian's python3, which holds Orca's modules, whatever python3 comes first.
/usr/bin/python3 "$(dirname "$0")/orca-play.py" "$WORK" "$WIN" ||
    fail "playing with Orca (program output: $(cat "$WORK/app.log"))"
