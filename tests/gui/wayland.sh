#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
# The machine as a client of a real Wayland compositor: weston, nested in a
# private X server, whose pointer xdotool drives. The title bar holds the
# icon, the title and a close button and nothing more; the window cannot be
# resized; a coin's pointer turns into the two hands over the bare surface
# and the slot; a coin dropped on the stand adds nothing, one dropped
# on the slot shows its credit; a sale drops the can into the tray and pays
# the change; the title bar moves the window and the close button ends the
# program with status 0.
# Usage: wayland.sh PROGRAM
source "$(dirname "$0")/session.sh"

# The window is its own title bar (30 pixels) and a 1-pixel border around
# the 559 x 533 panel. The compositor's output is exactly that size, which
# leaves it one place to put the window: the top-left corner.
FRAME_W=561
FRAME_H=564
BAR_H=30
BACKGROUND="#ff00ff" # the compositor's desktop, a colour the machine never shows
XVFB_SCREEN="${FRAME_W}x${FRAME_H}x24"
start_x
start_weston "$FRAME_W" "$FRAME_H" "background-color=0xff${BACKGROUND#\#}" animation=none \
    close-animation=none startup-animation=none focus-animation=none

# In frame coordinates: the frame's top-left is the output's.
WIN_X=0
WIN_Y=0

# count_background X Y W H: pixels of frame box (X,Y,W,H) of the last shot
# that show the desktop rather than the window.
count_background() {
    convert "$WORK/shot.png" -crop "$3x$4+$1+$2" +repage -fill black +opaque "$BACKGROUND" \
        -fill white -opaque "$BACKGROUND" -format "%[fx:int(mean*w*h+0.5)]" info:
}

# count_where X Y W H CONDITION: pixels of frame box (X,Y,W,H) of the last
# shot whose r, g and b (0..255) meet CONDITION, an awk expression.
count_where() {
    convert "$WORK/shot.png" -crop "$3x$4+$(($1 + WIN_X))+$(($2 + WIN_Y))" +repage -depth 8 txt:- |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
        awk "{ r = \$1; g = \$2; b = \$3 } $5 { n++ } END { print n + 0 }"
}

desktop_shown() { [ "$(count_background 0 0 "$FRAME_W" "$FRAME_H")" -gt 1000 ]; }
wait_for 20 desktop_shown || fail "weston showed no desktop: $(cat "$WORK/weston.log")"

# Weston's nested pointer follows the X pointer's moves, clamped at the
# output's edges as the X server clamps it: two opposite corners bring
# the two into step.
xdotool mousemove 0 0
xdotool mousemove $((FRAME_W - 1)) $((FRAME_H - 1))
xdotool mousemove 0 $((FRAME_H - 1)) # out of the way, below the panel's left edge

# Under the sanitizers, a leak's whole stack: Mesa's EGL set-up, whose leak
# tests/lsan.supp lets pass, runs through a driver unloaded before the end.
env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$WESTON_SOCKET" LC_ALL=en_US.UTF-8 \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0" "$1" >"$WORK/app.log" 2>&1 &
APP_PID=$!
window_shown() { [ "$(count_background 0 0 "$FRAME_W" "$FRAME_H")" -lt 50 ] &&
    [ "$(count_colour 305 38 241 33 green)" -gt 150 ]; }
wait_for 30 window_shown ||
    fail "the window does not fill the output: $(count_background 0 0 $FRAME_W $FRAME_H) desktop pixels; $(cat "$WORK/app.log")"

# The title bar: the coin icon at the left, dark title text in the middle
# (grey until the compositor activates the window), the close button's
# cross at the right, and bare bar between the title and the cross, where
# a minimise and a maximise button would be.
dark='r < 110 && g < 110 && b < 110'
title_bar_problem() {
    [ "$(count_where 5 4 22 22 'r > g + 20 && g > b + 20')" -gt 60 ] || echo "no coin icon in the title bar"
    [ "$(count_where 180 0 200 $BAR_H "$dark")" -gt 80 ] || echo "no dark title text in the title bar"
    [ "$(count_where 537 6 18 18 "$dark")" -gt 15 ] || echo "no close button at the title bar's right"
    local buttons
    buttons=$(count_where 400 1 132 $((BAR_H - 2)) "$dark")
    [ "$buttons" -eq 0 ] || echo "the title bar holds more than the close button ($buttons dark pixels left of it)"
}
title_bar_right() { [ -z "$(title_bar_problem)" ]; }
wait_for 20 title_bar_right || fail "$(title_bar_problem | head -n1)"
cp "$WORK/shot.png" "${SHOT_OUT:-/dev/null}" 2>/dev/null || true
cp "$WORK/shot.png" "$WORK/ref.png" # the window with the pointer away

# The panel's own coordinates from here on.
WIN_X=1
WIN_Y=$BAR_H

# Pulling at the window's bottom-right corner leaves it as it is.
xdotool mousemove $((FRAME_W - 1)) $((FRAME_H - 1)) mousedown 1
for i in $(seq 1 10); do
    xdotool mousemove $((FRAME_W - 1 - 8 * i)) $((FRAME_H - 1 - 8 * i))
done
xdotool mouseup 1
xdotool mousemove 0 $((FRAME_H - 1))
sleep 0.3 # a resize would take a frame to show; none may come
shot
[ "$(count_background 0 0 $FRAME_W $FRAME_H)" -lt 50 ] || fail "pulling the corner resized the window"

# point X Y: the pointer to panel point (X, Y), in one move.
point() { xdotool mousemove $((WIN_X + $1)) $((WIN_Y + $2)); }

# pointer_box X Y W H: where the pointer's image lies within panel box
# (X,Y,W,H), as "WIDTHxHEIGHT+LEFT+TOP" inside the box, from the difference
# between the last shot and the window without the pointer.
pointer_box() {
    convert "$WORK/ref.png" "$WORK/shot.png" -compose difference -composite \
        -crop "$3x$4+$((WIN_X + $1))+$((WIN_Y + $2))" +repage -separate \
        -evaluate-sequence max -threshold 8% -format "%@" info: 2>/dev/null
}

# is_coin_pointer X Y: the coin's own icon, 64 pixels across, held at its
# centre, lies around panel point (X, Y) in the last shot.
is_coin_pointer() {
    local w h l t
    IFS='x+' read -r w h l t <<<"$(pointer_box $(($1 - 40)) $(($2 - 40)) 80 80)"
    ((w >= 44 && h >= 44 && w <= 66 && h <= 66 && l + w / 2 >= 34 && l + w / 2 <= 46 &&
        t + h / 2 >= 34 && t + h / 2 <= 46))
}

# is_hand_pointer X Y red|nored: a 32-pixel hand held near its fingertip
# (12, 1) lies at panel point (X, Y), with or without the red sign.
is_hand_pointer() {
    local w h l t red
    IFS='x+' read -r w h l t <<<"$(pointer_box $(($1 - 16)) $(($2 - 4)) 52 40)"
    ((w >= 12 && h >= 16 && w <= 32 && h <= 32 && l >= 2 && t >= 2 && l <= 14 && t <= 8)) ||
        return 1
    red=$(count_colour $(($1 - 12)) $(($2 - 1)) 32 32 red)
    case $3 in
    red) ((red >= 10)) ;;
    nored) ((red == 0)) ;;
    esac
}

COIN=(509 495)      # the 2-dollar coin
STAND=(150 250)     # on the stand
BARE=(330 55)       # bare window surface between the display and the slot
SLOT=(388 84)       # the slot
SELECTION=(424 154) # cmdOrder(1), two dollars
MONEY_BACK=(508 84)

# A first drag of the coin keeps its own icon over the stand, and
# letting go there adds nothing.
point "${COIN[@]}"
xdotool mousedown 1
point "${STAND[@]}"
wait_for 10 is_coin_pointer "${STAND[@]}" ||
    fail "the coin's drag over the stand does not show the coin ($(pointer_box $((STAND[0] - 40)) $((STAND[1] - 40)) 80 80))"
xdotool mouseup 1

# The next drag turns into the refusing hand over the bare surface and into
# the pointing hand over the slot, and letting go there pays.
point "${COIN[@]}"
xdotool mousedown 1
point "${BARE[@]}"
wait_for 10 is_hand_pointer "${BARE[@]}" red ||
    fail "no refusing hand over the bare surface ($(pointer_box $((BARE[0] - 16)) $((BARE[1] - 4)) 52 40))"
point "${SLOT[@]}"
wait_for 10 is_hand_pointer "${SLOT[@]}" nored ||
    fail "no pointing hand over the slot ($(pointer_box $((SLOT[0] - 16)) $((SLOT[1] - 4)) 52 40))"
xdotool mouseup 1
xdotool mousemove 0 $((FRAME_H - 1))

# A short credit stands still on the left of the display.
display_shows_credit() { [ "$(count_colour 304 8 80 33 green)" -gt 60 ] &&
    ! [ "$(count_colour 400 8 140 33 green)" -gt 30 ]; }
wait_for 10 display_shows_credit || fail "the display does not show the credit"
wait_steady 10 0.6 304 8 241 33 || fail "the display does not settle on the credit"
crop 304 8 241 33 "$WORK/first-credit.png"

# Money Back, then the same coin on the slot again: the display must show
# what it showed after the first coin, so the drop on the stand added
# nothing.
point "${MONEY_BACK[@]}"
xdotool click 1
change_shown() { [ "$(count_colour 312 484 149 41 red)" -gt 40 ]; }
wait_for 10 change_shown || fail "Money Back paid nothing into the change box"
idle_again() { [ "$(count_colour 400 8 140 33 green)" -gt 30 ]; }
wait_for 10 idle_again || fail "the display did not go back to the idle message"
point "${COIN[@]}"
xdotool mousedown 1
point "${SLOT[@]}"
xdotool mouseup 1
xdotool mousemove 0 $((FRAME_H - 1))
wait_for 10 display_shows_credit || fail "the display does not show the second credit"
wait_steady 10 0.6 304 8 241 33 || fail "the display does not settle on the second credit"
same_as "$WORK/first-credit.png" 304 8 241 33 ||
    fail "the credit differs from the first coin's: the drop on the stand counted"

# The sale: the can lies in the tray and the change box shows the change.
shot
[ "$(count_colour 52 462 201 63 red)" -eq 0 ] || fail "the tray is not empty before the sale"
point "${SELECTION[@]}"
xdotool click 1
xdotool mousemove 0 $((FRAME_H - 1))
can_in_tray() { [ "$(count_colour 80 467 119 58 red)" -gt 1500 ]; }
wait_for 10 can_in_tray || fail "the can did not reach the tray"
change_shown || fail "no change shown after the sale"
cp "$WORK/shot.png" "${SHOT_SALE_OUT:-/dev/null}" 2>/dev/null || true

# Dragging the title bar moves the window down and to the left, partly off
# the output.
WIN_X=0
WIN_Y=0
xdotool mousemove 250 15 mousedown 1
for i in $(seq 1 10); do
    xdotool mousemove $((250 - 6 * i)) $((15 + 6 * i))
done
xdotool mouseup 1
moved() { [ "$(count_background 0 0 $FRAME_W 55)" -gt 20000 ] &&
    [ "$(count_where $((537 - 60)) $((6 + 60)) 18 18 "$dark")" -gt 15 ]; }
wait_for 10 moved || fail "dragging the title bar did not move the window by (-60, 60)"

# The close button ends the program.
xdotool mousemove $((546 - 60)) $((15 + 60)) click 1
wait_exit 20 || fail "the close button did not end the program"
[ "$APP_STATUS" -eq 0 ] || fail "the program ended with status $APP_STATUS: $(cat "$WORK/app.log")"
echo "the machine under Wayland: ok"
