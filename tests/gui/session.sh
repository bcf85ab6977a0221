# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT

# Shared by the screen-reader tests: a private X server (or a weston nested in
# it) and the program on it. Source it; it cleans up when the test exits.
# The other real-window tests use harness.py. Needs: Xvfb, xdotool.
set -euo pipefail

TITLE="Vending Machine - Orvanel"
WORK=$(mktemp -d)
APP_PID=""
XVFB_PID=""
WESTON_PID=""

# stop PID...: ends the processes and waits until they have.
stop() {
    local pid
    for pid in "$@"; do
        if [ -n "$pid" ] && kill "$pid" 2>/dev/null; then
            wait "$pid" 2>/dev/null || true
        fi
    done
}

cleanup() {
    stop "$APP_PID" "$WESTON_PID" "$XVFB_PID"
    rm -rf "$WORK"
}
trap cleanup EXIT
# A test that CTest ends at its timeout runs no cleanup; the watchdog then
# ends what it started.
bash "$(dirname "${BASH_SOURCE[0]}")/../leftovers" watch

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# start_x: an X server of its own on the first free display, 1024 x 768 or
# as big as XVFB_SCREEN says ("2048x1536x24"). It never resets. The server
# of a test that is ending gives its display up before it removes its socket
# file, so the file it removes can be that of a server that has just taken
# the display; an X server resets whenever its last client leaves (the
# accessibility bus launcher, a quick xdotool), makes a lost socket file
# again as it does, and connections arriving then are dropped or never
# answered: the program, xdotool or weston could not open the display.
start_x() {
    exec {fd}>"$WORK/display"
    Xvfb -displayfd "$fd" -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset \
        >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$WORK/display" ] && break
        sleep 0.05
    done
    [ -s "$WORK/display" ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    export DISPLAY=":$(head -n1 "$WORK/display")"
}

# start_weston WIDTH HEIGHT [SETTING...]: a weston compositor nested in the
# private X server (start_x first), WIDTH x HEIGHT, its shell settings
# ("key=value") added to the defaults; waits for its socket, whose name it
# puts in WESTON_SOCKET. Needs weston.
start_weston() {
    export XDG_RUNTIME_DIR="$WORK/runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    WESTON_SOCKET="vending-test-$$"
    {
        printf '[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\n'
        printf '%s\n' "${@:3}"
    } >"$WORK/weston.ini"
    weston --backend=x11-backend.so --use-pixman --width="$1" --height="$2" \
        --socket="$WESTON_SOCKET" --config="$WORK/weston.ini" --idle-time=0 >"$WORK/weston.log" 2>&1 &
    WESTON_PID=$!
    for _ in $(seq 200); do
        [ -S "$XDG_RUNTIME_DIR/$WESTON_SOCKET" ] && return 0
        sleep 0.05
    done
    fail "weston did not start: $(cat "$WORK/weston.log")"
}

# start_app BINARY: runs the program and waits until its window is mapped;
# sets WIN, WIN_X and WIN_Y (the client area's top-left on the screen).
start_app() {
    LC_ALL=${LC_ALL-en_US.UTF-8} "$1" >"$WORK/app.log" 2>&1 &
    APP_PID=$!
    WIN=$(timeout 20 xdotool search --sync --onlyvisible --name "$TITLE" | head -n1) ||
        fail "the window did not appear: $(cat "$WORK/app.log")"
    eval "$(xdotool getwindowgeometry --shell "$WIN")"
    WIN_X=$X
    WIN_Y=$Y
}
