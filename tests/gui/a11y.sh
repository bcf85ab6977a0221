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
WESTON_PID=""
trap 'kill $BUS_PID $WESTON_PID 2>/dev/null || true; cleanup' EXIT

start_x
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/bus.log" 2>&1 &
BUS_PID=$!
# The toolkit then talks to the bus without waiting for a screen reader to
# ask for it.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
if [ -n "$WAYLAND" ]; then
    export XDG_RUNTIME_DIR="$WORK/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    socket="vending-a11y-$$"
    printf '[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\n' >"$WORK/weston.ini"
    weston --backend=x11-backend.so --use-pixman --width=800 --height=700 --socket="$socket" \
        --config="$WORK/weston.ini" --idle-time=0 >"$WORK/weston.log" 2>&1 &
    WESTON_PID=$!
    for _ in $(seq 200); do
        [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
        sleep 0.05
    done
    [ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "weston did not start: $(cat "$WORK/weston.log")"
    env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" LC_ALL="${LC_ALL-en_US.UTF-8}" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0" "$1" >"$WORK/app.log" 2>&1 &
    APP_PID=$!
else
    start_app "$1"
fi
# Debian's python3, which holds pyatspi, whatever python3 comes first.
/usr/bin/python3 "$(dirname "$0")/a11y-play.py" "$TITLE" ||
    fail "playing through assistive technology (program output: $(cat "$WORK/app.log"))"
