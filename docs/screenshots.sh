#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
# Retakes the README's pictures: the window after a purchase, at scale 1
# (docs/screenshot.png) and at QT_SCALE_FACTOR=2 (docs/screenshot-scale2.png),
# each on a private X server and cut to the window alone.
# Usage: docs/screenshots.sh PROGRAM     (for example build/release/app/vending-machine)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")

take() { # take SCALE OUTFILE
    QT_SCALE_FACTOR=$1 bash -c '
        source "$0/../tests/gui/session.sh"
        r=$QT_SCALE_FACTOR
        [ "$r" = 1 ] || export XVFB_SCREEN=2048x1536x24
        start_x
        start_app "$1"
        at() { xdotool mousemove $((WIN_X + $1 * r)) $((WIN_Y + $2 * r)); }
        at 509 495 # the 2-dollar coin, dragged onto the slot in steps
        xdotool mousedown 1
        for i in $(seq 1 20); do at $((509 + (388 - 509) * i / 20)) $((495 + (84 - 495) * i / 20)); done
        xdotool mouseup 1
        sleep 1 # the credit reaches the display at its next tick
        at 424 154 # selection 1
        xdotool click 1
        at 700 600 # the pointer out of the picture
        can_in_tray() { [ "$(count_colour $((80 * r)) $((467 * r)) $((119 * r)) $((58 * r)) red)" -gt $((1500 * r * r)) ]; }
        wait_for 10 can_in_tray || fail "the can did not reach the tray"
        read -r w h < <(xdotool getwindowgeometry "$WIN" | sed -n "s/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p")
        convert "$WORK/shot.png" -crop "${w}x${h}+${WIN_X}+${WIN_Y}" +repage "$2"
    ' "$here" "$program" "$2"
}

take 1 "$here/screenshot.png"
take 2 "$here/screenshot-scale2.png"
identify "$here/screenshot.png" "$here/screenshot-scale2.png"
