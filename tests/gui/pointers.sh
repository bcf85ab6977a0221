#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
# The pointers as the X server shows them, at the density QT_SCALE_FACTOR
# sets: a coin's icon over the coin (at most 64 device-independent pixels,
# held at its centre), and during its drag the refusing hand over the bare
# window and the pointing hand over the slot (32 x 32 with the hot spot at
# (12, 1), in device-independent pixels), the hands drawn with a hard edge.
# Usage: pointers.sh PROGRAM
source "$(dirname "$0")/session.sh"
ratio=${QT_SCALE_FACTOR:-1}
[ "$ratio" = 1 ] || export XVFB_SCREEN=2048x1536x24
start_x
start_app "$1"

# at X Y: the pointer to window point (X, Y) in device-independent pixels.
at() {
    xdotool mousemove $((WIN_X + $1 * ratio)) $((WIN_Y + $2 * ratio))
}

# pointer_shape: "WIDTHxHEIGHT+HOTX+HOTY" of the pointer's image, then "hard"
# when every pixel is either opaque or clear, else "soft".
pointer_shape() {
    python3 "$(dirname "$0")/pointer.py" shape
}

# expect_pointer WHAT SHAPE: polls for a while until the pointer has SHAPE,
# a pattern.
expect_pointer() {
    local deadline=$((SECONDS + 5)) shape
    while :; do
        shape=$(pointer_shape)
        # shellcheck disable=SC2053 # SHAPE is a pattern
        [[ $shape == $2 ]] && return 0
        ((SECONDS <= deadline)) || fail "$1: the pointer is $shape, not $2"
        sleep 0.05
    done
}

coin=$((64 * ratio)) hand=$((32 * ratio))
hand_shape="${hand}x${hand}+$((12 * ratio))+$((1 * ratio)) hard"
at 509 357 # the 50-cent coin, whose icon is larger than a pointer may be
expect_pointer "over the 50-cent coin" "${coin}x${coin}+$((coin / 2))+$((coin / 2)) *"
at 512 209 # the 10-cent coin, 80 pixels square
expect_pointer "over the 10-cent coin" "${coin}x${coin}+$((coin / 2))+$((coin / 2)) *"
xdotool mousedown 1
at 470 300; at 400 450; at 280 500 # onto the bare window right of the tray
expect_pointer "dragging over the bare window" "$hand_shape"
refusing=$(pointer_image)
at 330 400; at 360 200; at 388 84 # up onto the slot
expect_pointer "dragging over the slot" "$hand_shape"
[ "$(pointer_image)" != "$refusing" ] || fail "the hand over the slot is the refusing one"
xdotool mouseup 1
echo "pointers at scale $ratio: ok"
