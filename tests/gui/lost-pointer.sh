#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
# The desktop takes the pointer in the middle of a drag or a held selection:
# the change box's context menu opened with the Menu key (it takes the
# release), the window unmapped and mapped again. The drag must end with
# nothing dropped and the next coin dragged must be the one credited; the
# held selection must come up, so that the display shows the credit again.
# And a coin let go over the slot while another program's window covers it
# drops nothing.
# Usage: lost-pointer.sh PROGRAM
# The pointer moves are built as words and split on purpose.
# shellcheck disable=SC2046,SC2086
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
PROGRAM=$1
BARE=(556 250)
SLOT=(388 84)
CHANGE=(386 504)
DISPLAY_BOX=(304 8 241 33)
declare -A COIN=([5c]="511 151" [1d]="509 431")
start_x

at() { echo "mousemove $((WIN_X + $1)) $((WIN_Y + $2))"; }
# grab COIN: the pointer on the coin and the button down on it, then halfway
# and onto the slot.
grab() {
    local x y
    read -r x y <<<"${COIN[$1]}"
    xdotool $(at "$x" "$y") mousedown 1 $(at $(((x + SLOT[0]) / 2)) $(((y + SLOT[1]) / 2))) \
        $(at "${SLOT[@]}")
}
pay() {
    grab "$1"
    xdotool mouseup 1
}
display_is() { same_as "$WORK/display-$1.png" "${DISPLAY_BOX[@]}"; }
pointer_is_arrow() { [ "$(pointer_image)" = "$ARROW" ]; }
menu_open() { xdotool search --onlyvisible --class "vending-machine" 2>/dev/null | grep -vqx "$WIN"; }

PROBLEMS=()
# problem TEXT: one scenario failed; the others still run, each in a fresh
# copy of the program.
problem() {
    echo "FAIL: $*" >&2
    PROBLEMS+=("$*")
}
fresh() {
    if [ -n "$APP_PID" ]; then
        close_window "$WIN"
        wait_exit 20 || fail "the program did not end when its window was closed"
        [ "$APP_STATUS" = 0 ] || fail "the program ended with status $APP_STATUS: $(cat "$WORK/app.log")"
    fi
    xdotool mouseup 1 mouseup 3 2>/dev/null || true
    start_app "$PROGRAM"
}
# credit_is AMOUNT WHAT: the display settles on AMOUNT, or WHAT is a problem.
credit_is() {
    wait_steady 10 0.6 "${DISPLAY_BOX[@]}" && display_is "$1" || problem "$2"
}

fresh
xdotool $(at "${BARE[@]}")
ARROW=$(pointer_image)
# What 5 cents of credit looks like on the display.
pay 5c
wait_steady 10 0.6 "${DISPLAY_BOX[@]}" || fail "the display did not settle on the credit"
crop "${DISPLAY_BOX[@]}" "$WORK/display-0.05.png"

# --- A drag cut short ------------------------------------------------------

# The Menu key on the focused change box, the dollar over the slot.
fresh
xdotool $(at "${CHANGE[@]}") click 1
grab 1d
xdotool key Menu
wait_for 10 menu_open || fail "the change box's menu did not open"
xdotool mouseup 1 $(at "${BARE[@]}") click 1
wait_for 10 pointer_is_arrow || problem "the pointer stays a drag image after the menu took the release"
pay 5c
credit_is 0.05 "after the menu took a drag's release, the next coin was not the one credited"
echo "drag cut short by the context menu: done"

# The window unmapped and mapped again.
fresh
grab 1d
xdotool windowunmap --sync "$WIN" mouseup 1 windowmap --sync "$WIN" $(at "${BARE[@]}")
wait_for 10 pointer_is_arrow || problem "the pointer stays a drag image after the window was unmapped"
pay 5c
credit_is 0.05 "after an unmap took a drag's release, the next coin was not the one credited"
echo "drag cut short by an unmap: done"

# --- A held selection cut short (5 cents of credit) -------------------------

# Selection 9 held, Tab to the change box and its menu.
fresh
pay 5c
xdotool $(at 424 410) mousedown 1 key Tab key Menu
wait_for 10 menu_open || fail "the change box's menu did not open"
xdotool mouseup 1 $(at "${BARE[@]}") click 1
wait_for 10 display_is 0.05 ||
    problem "after the menu took a selection's release, the display stays on its price"
echo "selection cut short by the context menu: done"

fresh
pay 5c
xdotool $(at 424 410) mousedown 3
wait_steady 10 0.6 "${DISPLAY_BOX[@]}" || fail "the display did not stop for the held selection"
xdotool windowunmap --sync "$WIN" mouseup 3 windowmap --sync "$WIN"
wait_for 10 display_is 0.05 ||
    problem "after an unmap took a selection's release, the display stays on its price"
echo "selection cut short by an unmap: done"

# --- Another program's window over the slot ---------------------------------

fresh
cover 330 60 120 50
grab 1d
# The program looks at what lies under the release when it handles it, which
# on a slow machine can come late: the cover stays until the pointer, moved
# back onto the panel, shows that the drag has ended.
xdotool mouseup 1 $(at "${BARE[@]}")
wait_for 10 pointer_is_arrow || problem "the pointer stays a drag image after a release over a covering window"
uncover
pay 5c
credit_is 0.05 "a coin let go over another program's window was credited"
echo "a coin let go over a covering window: done"

fresh
close_window "$WIN"
wait_exit 20 || fail "the program did not end when its window was closed"
[ "$APP_STATUS" = 0 ] || fail "the program ended with status $APP_STATUS: $(cat "$WORK/app.log")"
((${#PROBLEMS[@]} == 0)) || fail "${#PROBLEMS[@]} of the scenarios failed"
echo "lost pointer: ok"
