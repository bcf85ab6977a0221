#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
# The X server goes away under the program: at rest, in the middle of a
# drag, with a selection held down. The program ends with status 1 and the
# toolkit's message, and under the sanitizers with nothing else reported.
# Usage: lost-display.sh PROGRAM
# The pointer moves are built as words and split on purpose.
# shellcheck disable=SC2046
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
PROGRAM=$1

at() { echo "mousemove $((WIN_X + $1)) $((WIN_Y + $2))"; }

for what in "at rest|" "mid-drag|509 431 mousedown 1 388 84" "with a selection held|424 410 mousedown 3"; do
    IFS='|' read -r name steps <<<"$what"
    start_x
    start_app "$PROGRAM"
    if [ -n "$steps" ]; then
        read -r x y press button tx ty <<<"$steps"
        xdotool $(at "$x" "$y") "$press" "$button" ${tx:+$(at "$tx" "$ty")}
    fi
    # The program has taken the input once the X server answers its pointer.
    xdotool getmouselocation >/dev/null
    kill "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
    wait_exit 60 || fail "$name: the program did not end when its X server went away"
    [ "$APP_STATUS" = 1 ] || fail "$name: status $APP_STATUS, not 1: $(cat "$WORK/app.log")"
    grep -q "X11 connection broke" "$WORK/app.log" || fail "$name: $(cat "$WORK/app.log")"
    ! grep -q "Sanitizer" "$WORK/app.log" || fail "$name: the sanitizers reported: $(cat "$WORK/app.log")"
    echo "X server gone $name: status 1"
done
echo "lost display: ok"
