#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
#
# The machine played through assistive technology alone: on a private X
# server (or a weston nested in it), D-Bus session and accessibility bus, a
# screen reader's library (pyatspi) walks the window's accessible tree and
# buys a drink through it.
# Usage: a11y.sh [--wayland] PROGRAM
if [ -z "${VM_A11Y_SESSION:-}" ]; then
    VM_A11Y_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/session.sh"
WAYLAND=""
if [ "${1:-}" = --wayland ]; then
    WAYLAND=1
    shift
fi

BUS_PID=""
PLAY_PID=""
trap 'stop "$PLAY_PID" "$BUS_PID"; cleanup' EXIT

start_x
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/bus.log" 2>&1 &
BUS_PID=$!
# The toolkit then talks to the bus without waiting for a screen reader to
# ask for it.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# Debian's python3, which holds pyatspi, whatever python3 comes first. It
# listens before the program starts, so that it hears all the program says.
/usr/bin/python3 "$(dirname "$0")/a11y-play.py" "$TITLE" >"$WORK/play.log" 2>&1 &
PLAY_PID=$!
for _ in $(seq 200); do
    grep -q '^listening' "$WORK/play.log" && break
    sleep 0.05
done
grep -q '^listening' "$WORK/play.log" || fail "the player did not start: $(cat "$WORK/play.log")"
if [ -n "$WAYLAND" ]; then
    start_weston 800 700
    env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$WESTON_SOCKET" LC_ALL="${LC_ALL-en_US.UTF-8}" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0" "$1" >"$WORK/app.log" 2>&1 &
    APP_PID=$!
else
    start_app "$1"
fi
status=0
wait "$PLAY_PID" || status=$?
PLAY_PID=""
cat "$WORK/play.log"
[ "$status" = 0 ] ||
    fail "playing through assistive technology (program output: $(cat "$WORK/app.log"))"
