#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""The stress test's other inputs: a finger on a touch screen (Qt's TUIO
plugin) and a second X master pointer, doing what a user does with them
(taps and holds on the selections and Money Back, coins dragged and let go
anywhere, the can dragged) in a seeded random order, while the first
pointer's random input runs. Every action lets go of what it pressed, and
at the end the second pointer leaves the window.

Usage: stress-inputs.py TUIO_PORT SEED ACTIONS CUE, on the X server of
$DISPLAY. It makes the second master pointer at once (the server keeps it
while this process lives) and then makes the file CUE.ready; the program
can start. Once CUE holds "WIN_X WIN_Y WIDTH HEIGHT", where the window
lies, it sends its random input.
"""
import os
import random
import sys
import time

from harness import Layout, SecondPointer, Touch, die_with_parent

LAYOUT = Layout(os.environ["VM_LAYOUT_FILE"])
SLOT = LAYOUT.centre("imgSlot")
MONEY_BACK = LAYOUT.centre("cmdMoneyBack")
COIN = {value: LAYOUT.centre("img" + value) for value in ("5c", "10c", "20c", "50c", "1d", "2d")}


def selection_box(index):
    return LAYOUT.box(f"cmdOrder({index})")


def inset(box, by):
    x, y, w, h = box
    return (x + by, y + by, w - 2 * by, h - 2 * by)


_CAN = LAYOUT.box("imgCan")
CAN_ROW = (_CAN[0] + 1, _CAN[1] + _CAN[3] - 1, _CAN[2] - 2, 1)
COIN_BOXES = [LAYOUT.box("img" + value) for value in ("5c", "10c", "20c", "50c", "1d", "2d")]


class Window:
    """Where the program's window lies, for the inputs."""

    def __init__(self, x, y, width, height):
        self.box = (x, y, width, height)

    def geometry(self):
        return self.box

    def point(self, x, y):
        return (self.box[0] + x, self.box[1] + y)


def inside(rng, box):
    x, y, w, h = box
    return (x + rng.randrange(w), y + rng.randrange(h))


def anywhere(rng):
    """Where a drag goes or ends: the slot often, else any part of the window."""
    roll = rng.randrange(100)
    if roll < 35:
        return inside(rng, inset(LAYOUT.box("imgSlot"), 2))  # the slot
    if roll < 50:
        return inside(rng, inset(LAYOUT.box("Image1"), 2))  # the stand
    if roll < 65:
        return inside(rng, selection_box(rng.randrange(10)))
    return inside(rng, (0, 0, LAYOUT.width, LAYOUT.height))


def a_source(rng):
    if rng.randrange(7) == 6:
        return inside(rng, CAN_ROW)  # the can's lowest row, at rest
    x, y, w, h = COIN_BOXES[rng.randrange(6)]
    return inside(rng, (x + w // 4, y + h // 4, w // 2, h // 2))


def drag(rng, down, move, up):
    down(a_source(rng))
    for _ in range(rng.randrange(2, 8)):
        move(anywhere(rng))
    move(anywhere(rng))
    up()


def drive(port, seed, actions, cue):
    rng = random.Random(seed)
    second = SecondPointer(os.environ["DISPLAY"])
    open(cue + ".ready", "w").close()
    while not os.path.exists(cue):
        time.sleep(0.05)
    window = Window(*(int(v) for v in open(cue).read().split()))
    second.window = window
    touch = Touch(window, port)

    def finger_down(point):
        touch.down(point)

    def second_down(point):
        second.move(point)
        second.down()

    inputs = [(finger_down, touch.move, touch.up), (second_down, second.move, second.up)]
    for _ in range(actions):
        down, move, up = inputs[rng.randrange(2)]
        roll = rng.randrange(100)
        if roll < 35:  # a tap on a selection or Money Back
            down(inside(rng, selection_box(rng.randrange(10))) if roll < 28 else MONEY_BACK)
            up()
        elif roll < 75:  # a coin or the can dragged
            drag(rng, down, move, up)
        elif roll < 85:  # a selection held across a display tick
            down(inside(rng, selection_box(rng.randrange(10))))
            time.sleep(0.6)
            up()
        elif roll < 95:  # a coin straight onto the slot
            down(COIN[rng.choice(list(COIN))])
            move(SLOT)
            up()
        else:  # the second pointer passing over the window
            for _ in range(rng.randrange(3, 10)):
                second.move(inside(rng, (0, 0, LAYOUT.width, LAYOUT.height)))
        time.sleep(rng.randrange(30) / 1000)
    second.move((window.box[2] + 200, window.box[3] + 100))  # off the window
    second.close()


def main(argv):
    die_with_parent()  # for this process itself: it ends with the test
    if len(argv) != 5:
        sys.exit(__doc__)
    drive(int(argv[1]), int(argv[2]), int(argv[3]), argv[4])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
