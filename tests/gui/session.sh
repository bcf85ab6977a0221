# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT

# Shared by the real-window tests: a private X server, the program on it, and
# a look at its pixels. Source it; it cleans up when the test exits.
# Needs: Xvfb, xdotool, ImageMagick (import, convert).
set -euo pipefail

TITLE="Vending Machine - Orvanel"
WORK=$(mktemp -d)
APP_PID=""
XVFB_PID=""
COVER_PID=""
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
    stop "$COVER_PID" "$APP_PID" "$WESTON_PID" "$XVFB_PID"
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

# shot: the whole screen into $WORK/shot.png.
shot() {
    import -window root "$WORK/shot.png"
}

# pixel X Y: the colour at window point (X, Y) of the last shot, as "R,G,B".
pixel() {
    convert "$WORK/shot.png" -format "%[fx:int(255*p{$((WIN_X + $1)),$((WIN_Y + $2))}.r)],%[fx:int(255*p{$((WIN_X + $1)),$((WIN_Y + $2))}.g)],%[fx:int(255*p{$((WIN_X + $1)),$((WIN_Y + $2))}.b)]" info:
}

# is_colour "R,G,B" NAME: red, green, grey, white or black, with some slack.
is_colour() {
    local r g b
    IFS=, read -r r g b <<<"$1"
    case "$2" in
    white) ((r > 240 && g > 240 && b > 240)) ;;
    black) ((r < 20 && g < 20 && b < 20)) ;;
    grey) ((r > 110 && r < 150 && g > 110 && g < 150 && b > 110 && b < 150)) ;;
    green) ((g > 150 && r < 80 && b < 80)) ;;
    red) ((r > 150 && g < 90 && b < 90)) ;;
    *) return 2 ;;
    esac
}

# count_colour X Y W H NAME: how many pixels of window box (X,Y,W,H) are NAME.
count_colour() {
    local n=0 line
    while read -r line; do
        is_colour "$line" "$5" && n=$((n + 1))
    done < <(convert "$WORK/shot.png" -crop "$3x$4+$((WIN_X + $1))+$((WIN_Y + $2))" +repage \
        -depth 8 txt:- | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p')
    echo "$n"
}

# wait_for SECONDS COMMAND...: polls COMMAND (after a fresh shot) until it
# succeeds or the time is up.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    while ((SECONDS <= deadline)); do
        shot
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# crop X Y W H FILE: window box (X,Y,W,H) of the last shot into FILE.
crop() {
    convert "$WORK/shot.png" -crop "$3x$4+$((WIN_X + $1))+$((WIN_Y + $2))" +repage "$5"
}

# same_as FILE X Y W H: window box (X,Y,W,H) of the last shot matches FILE
# pixel for pixel.
same_as() {
    crop "$2" "$3" "$4" "$5" "$WORK/same_as.png"
    [ "$(compare -metric AE "$1" "$WORK/same_as.png" null: 2>&1)" = 0 ]
}

# wait_steady SECONDS GAP X Y W H: polls until two shots GAP seconds apart
# show window box (X,Y,W,H) alike, or the time is up; the last shot is the
# second of the two.
wait_steady() {
    local deadline=$((SECONDS + $1)) gap=$2
    shift 2
    shot
    crop "$@" "$WORK/steady.png"
    while ((SECONDS <= deadline)); do
        sleep "$gap"
        shot
        same_as "$WORK/steady.png" "$@" && return 0
        mv "$WORK/same_as.png" "$WORK/steady.png"
    done
    return 1
}

# close_window WINDOW: asks WINDOW to close as a window manager's close box
# does, with a WM_DELETE_WINDOW message. (There is no window manager on the
# private server, and xdotool's windowclose destroys the window instead.)
# With --on-cue it gets ready, says "ready", waits for a line on its
# standard input, sends, and says "sent": for a close at a chosen moment.
# Needs python3.
close_window() {
    # The program goes in as an argument: the standard input is the cue's.
    python3 -c "$(
        cat <<'PY'
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XFlush.argtypes = x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]

class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
window = int(sys.argv[1], 0)
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
event.xclient.data[1] = 0  # CurrentTime
cue = sys.argv[2:] == ["--on-cue"]
if cue:
    print("ready", flush=True)
    sys.stdin.readline()
if not x11.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
    sys.exit("XSendEvent failed")
x11.XFlush(display)
if cue:
    print("sent", flush=True)
x11.XCloseDisplay(display)
PY
    )" "$@"
}

# pointer_image: a checksum of the pointer's current image, to tell one
# pointer shape from another. Needs python3 and libXfixes.
pointer_image() {
    python3 "$(dirname "${BASH_SOURCE[0]}")/pointer.py" checksum
}

# app_running: the program has not ended (an ended one not yet waited for
# still counts as ended).
app_running() {
    local state
    [ -n "$APP_PID" ] && state=$(sed 's/.*) //' "/proc/$APP_PID/stat" 2>/dev/null) &&
        [ -n "$state" ] && [ "${state%% *}" != Z ]
}

# wait_exit SECONDS: waits until the program ends, at most SECONDS; sets
# APP_STATUS to its exit status and forgets its process.
wait_exit() {
    local deadline=$((SECONDS + $1))
    while app_running; do
        ((SECONDS <= deadline)) || return 1
        sleep 0.05
    done
    APP_STATUS=0
    wait "$APP_PID" || APP_STATUS=$?
    APP_PID=""
}


# cover X Y W H: another X client's window, grey and borderless, over window
# box (X,Y,W,H) and above the program's window, until uncover. Sets
# COVER_PID and COVER_WIN (its id, for xdotool). Needs python3.
cover() {
    rm -f "$WORK/cover"
    python3 -c "$(
        cat <<'PY'
import ctypes, signal, sys, time
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XCreateSimpleWindow.restype = ctypes.c_ulong
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                    ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                    ctypes.c_ulong]

class SetAttributes(ctypes.Structure):
    _fields_ = [("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
                ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("cursor", ctypes.c_ulong)]

x11.XChangeWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                        ctypes.POINTER(SetAttributes)]
x11.XMapRaised.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
x, y, w, h = (int(v) for v in sys.argv[1:5])
window = x11.XCreateSimpleWindow(display, x11.XDefaultRootWindow(display), x, y, w, h, 0, 0,
                                 0x808080)
attributes = SetAttributes(override_redirect=1)
x11.XChangeWindowAttributes(display, window, 1 << 9, ctypes.byref(attributes))  # CWOverrideRedirect
x11.XMapRaised(display, window)
x11.XSync(display, 0)
open(sys.argv[5], "w").write("%d\n" % window)
signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
while True:
    time.sleep(1)
PY
    )" $((WIN_X + $1)) $((WIN_Y + $2)) "$3" "$4" "$WORK/cover" &
    COVER_PID=$!
    for _ in $(seq 100); do
        if [ -s "$WORK/cover" ]; then
            COVER_WIN=$(cat "$WORK/cover")
            return 0
        fi
        sleep 0.05
    done
    fail "the covering window did not appear"
}

# uncover: takes the covering window away again.
uncover() {
    [ -n "$COVER_PID" ] || return 0
    kill "$COVER_PID" 2>/dev/null || true
    wait "$COVER_PID" 2>/dev/null || true
    COVER_PID=""
}
