#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
# Closing the window in the middle of something ends the program cleanly,
# with status 0: while a coin or the can is being dragged, while a can drops
# into the tray right after a sale, while a selection is held down.
# The window is closed as a window manager's close box closes it.
# Usage: close-mid-action.sh PROGRAM
# The pointer moves are built as words and split on purpose.
# shellcheck disable=SC2046,SC2048,SC2086,SC2207
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
PROGRAM=$1
BARE=(556 250)
SLOT=(388 84)
start_x

at() { echo "mousemove $((WIN_X + $1)) $((WIN_Y + $2))"; }

# ends_cleanly WHAT: once the window was asked to close, waits for the
# program to end and wants status 0; then lets go of every mouse button.
ends_cleanly() {
    wait_exit 20 || fail "$1: the program did not end when its window was closed"
    [ "$APP_STATUS" = 0 ] || fail "$1: the program ended with status $APP_STATUS: $(cat "$WORK/app.log")"
    grep -v '^QStandardPaths: XDG_RUNTIME_DIR not set' "$WORK/app.log" >&2 || true
    xdotool mouseup 1 mouseup 3 2>/dev/null || true
    echo "closed $1: status 0"
}
closes_cleanly() {
    close_window "$WIN"
    ends_cleanly "$1"
}

start_app "$PROGRAM"
xdotool $(at "${BARE[@]}")
ARROW=$(pointer_image)
dragging() { [ "$(pointer_image)" != "$ARROW" ]; }
closes_cleanly "at rest"

# A coin on its way, over the bare panel (the refusing hand) and over the
# slot (the pointing hand); the can on its way over the stand.
for what in "50 cent over the bare panel|509 357|${BARE[*]}" \
    "2 dollar over the slot|509 495|${SLOT[*]}" \
    "the can over the stand|140 462|150 200"; do
    IFS='|' read -r name from to <<<"$what"
    start_app "$PROGRAM"
    read -r fx fy <<<"$from"
    read -r tx ty <<<"$to"
    xdotool $(at "$fx" "$fy") mousedown 1 $(at $(((fx + tx) / 2)) $(((fy + ty) / 2))) $(at "$tx" "$ty")
    wait_for 10 dragging || fail "dragging $name: the pointer does not show the drag"
    closes_cleanly "mid-drag, $name"
done

# A selection held down across a display tick.
start_app "$PROGRAM"
xdotool $(at 424 346) mousedown 3
wait_steady 10 0.6 304 8 241 33 || fail "the display did not stop for the held selection"
closes_cleanly "with selection 7 held down"

# Right after a sale, while the can drops: it takes ten 50 ms steps, so a
# close sent within 400 ms of the press arrives before the can lies still.
# xdotool ends only once the X server has taken all its input, so the
# program gets the press before the close. The close is made ready
# beforehand and sent on cue.
display_shows_credit() { [ "$(count_colour 304 8 80 33 green)" -gt 60 ] && ! [ "$(count_colour 400 8 140 33 green)" -gt 30 ]; }
pay_250() {
    xdotool $(at 509 495) mousedown 1 $(at 450 300) $(at "${SLOT[@]}") mouseup 1 \
        $(at 509 357) mousedown 1 $(at 450 200) $(at "${SLOT[@]}") mouseup 1
    wait_for 10 display_shows_credit || fail "the display does not show the credit"
}
for also in "" "with a coin on its way"; do
    closed_in_time=""
    for _ in 1 2 3; do
        start_app "$PROGRAM"
        pay_250
        steps=($(at 424 410) mousedown 1 mouseup 1)
        [ -n "$also" ] && steps+=($(at 509 431) mousedown 1 $(at 450 300) $(at "${SLOT[@]}"))
        rm -f "$WORK/cue" "$WORK/said"
        mkfifo "$WORK/cue" "$WORK/said"
        close_window "$WIN" --on-cue <"$WORK/cue" >"$WORK/said" &
        closer=$!
        exec {cue}>"$WORK/cue" {said}<"$WORK/said"
        read -r -t 10 answer <&"$said" && [ "$answer" = ready ] || fail "the close did not get ready"
        started=$(date +%s%N)
        xdotool "${steps[@]}"
        echo go >&"$cue"
        read -r -t 10 answer <&"$said" && [ "$answer" = sent ] || fail "the close was not sent"
        took=$((($(date +%s%N) - started) / 1000000))
        exec {cue}>&- {said}<&-
        wait "$closer" || fail "the close failed"
        ends_cleanly "mid-drop${also:+, $also} (sent ${took} ms after the sale)"
        if ((took < 400)); then
            closed_in_time=1
            break
        fi
        echo "the close took $took ms to send, maybe after the can landed; again" >&2
    done
    [ -n "$closed_in_time" ] || fail "could not send the close within 400 ms of a sale"
done
echo "close mid-action: ok"
