# Shared by the real-window tests: a private X server, the program on it, and
# a look at its pixels. Source it; it cleans up when the test exits.
# Needs: Xvfb, xdotool, ImageMagick (import, convert).
set -euo pipefail

TITLE="Vending Machine - Orvanel"
WORK=$(mktemp -d)
APP_PID=""
XVFB_PID=""

cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# start_x: an X server of its own on the first free display.
start_x() {
    exec {fd}>"$WORK/display"
    Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$WORK/display" ] && break
        sleep 0.05
    done
    [ -s "$WORK/display" ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    export DISPLAY=":$(head -n1 "$WORK/display")"
}

# start_app BINARY: runs the program and waits until its window is mapped;
# sets WIN, WIN_X and WIN_Y (the client area's top-left on the screen).
start_app() {
    LC_ALL=${LC_ALL:-en_US.UTF-8} "$1" >"$WORK/app.log" 2>&1 &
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
