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
        wait_steady 10 0.3 $((60 * r)) $((440 * r)) $((180 * r)) $((90 * r)) || fail "the can did not come to rest"
        # The display scrolls on: wait for the frame the committed picture shows.
        display=($((304 * r)) $((8 * r)) $((241 * r)) $((33 * r)))
        if [ -f "$2" ]; then
            convert "$2" -crop "${display[2]}x${display[3]}+${display[0]}+${display[1]}" +repage "$WORK/display.png"
            wait_for 40 same_as "$WORK/display.png" "${display[@]}" ||
                echo "the display never showed what the committed picture shows" >&2
        fi
        read -r w h < <(xdotool getwindowgeometry "$WIN" | sed -n "s/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p")
        convert "$WORK/shot.png" -crop "${w}x${h}+${WIN_X}+${WIN_Y}" +repage "$WORK/window.png"
        [ ! -f "$2" ] || echo "$(basename "$2"): $(compare -metric AE "$2" "$WORK/window.png" null: 2>&1) pixels differ from the committed picture"
        mv "$WORK/window.png" "$2"
    ' "$here" "$program" "$2"
}

take 1 "$here/screenshot.png"
take 2 "$here/screenshot-scale2.png"
identify "$here/screenshot.png" "$here/screenshot-scale2.png"
