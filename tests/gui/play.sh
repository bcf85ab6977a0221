#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
# A purchase with the real pointer: the 2-dollar coin dragged in steps onto
# the slot, selection 1 pressed, and the can seen lying in the tray.
# Usage: play.sh PROGRAM
source "$(dirname "$0")/session.sh"
start_x
start_app "$1"

# drag FROM_X FROM_Y TO_X TO_Y: window points, moved in twenty steps.
drag() {
    xdotool mousemove $((WIN_X + $1)) $((WIN_Y + $2)) mousedown 1
    for i in $(seq 1 20); do
        xdotool mousemove $((WIN_X + $1 + ($3 - $1) * i / 20)) $((WIN_Y + $2 + ($4 - $2) * i / 20))
    done
    xdotool mouseup 1
}

shot
[ "$(count_colour 52 462 201 63 red)" -eq 0 ] || fail "the tray is not empty at the start"
drag 509 495 388 84
drag 509 495 150 300 # let go on the stand: adds nothing
display_shows_credit() { [ "$(count_colour 304 8 80 33 green)" -gt 60 ] && ! [ "$(count_colour 400 8 140 33 green)" -gt 30 ]; }
wait_for 10 display_shows_credit || fail "the display did not settle on the short credit text"
xdotool mousemove $((WIN_X + 424)) $((WIN_Y + 154)) click 1
can_in_tray() { [ "$(count_colour 80 467 119 58 red)" -gt 1500 ]; }
wait_for 10 can_in_tray || fail "the can did not reach the tray"
change_shown() { [ "$(count_colour 312 484 149 41 red)" -gt 40 ]; }
change_shown || fail "no change shown"
cp "$WORK/shot.png" "${SHOT_OUT:-/dev/null}" 2>/dev/null || true
echo "purchase with the real pointer: ok"
