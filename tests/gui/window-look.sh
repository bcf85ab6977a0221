#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
# The window as a person first sees it: white panel, green text on the black
# display, the can hidden behind the stand, an empty tray.
# Usage: window-look.sh PROGRAM
source "$(dirname "$0")/session.sh"
start_x
start_app "$1"
# The window is mapped before its first frame is drawn: wait for that frame
# (on a busy machine it can come late), then check every part of it.
painted() { is_colour "$(pixel 20 500)" white && [ "$(count_colour 304 8 241 33 green)" -gt 150 ]; }
wait_for 20 painted || true

read -r w h < <(xdotool getwindowgeometry "$WIN" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
[ "$w $h" = "559 533" ] || fail "window is ${w}x${h}, not 559x533"
is_colour "$(pixel 20 500)" white || fail "background at (20,500) is $(pixel 20 500), not white"
is_colour "$(pixel 548 250)" white || fail "background at (548,250) is $(pixel 548 250), not white"
[ "$(count_colour 304 8 241 33 green)" -gt 150 ] || fail "no green text on the display"
is_colour "$(pixel 540 38)" black || fail "display background is $(pixel 540 38), not black"
is_colour "$(pixel 140 500)" grey || fail "tray at (140,500) is $(pixel 140 500), not the grey floor"
[ "$(count_colour 52 462 201 63 red)" -eq 0 ] || fail "something red lies in the tray before any sale"
is_colour "$(pixel 51 500)" black || fail "tray outline missing"
cp "$WORK/shot.png" "${SHOT_OUT:-/dev/null}" 2>/dev/null || true
echo "window look: ok"
