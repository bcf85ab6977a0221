#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""A purchase with the real pointer: the 2-dollar coin dragged in steps onto
the slot, selection 1 pressed, and the can seen lying in the tray.

Usage: play.py PROGRAM LAYOUT_FILE     (SHOT_OUT=FILE keeps the last shot)
"""
import os
import sys

from harness import Layout, Session, fail, main, wait_for

STAND = (150, 300)  # a point of the stand's picture


def test():
    program, layout = sys.argv[1], Layout(sys.argv[2])
    display = layout.box("lblDisplay")
    change = layout.box("txtChange")
    floor = layout.box("Shape1")
    can = layout.box("imgCan")
    stand = layout.box("Image1")
    # Where the can lies once it is in the tray: under the stand's picture.
    tray = (can[0], stand[1] + stand[3] + 5, can[2], can[3] - 5)
    empty = (floor[0], stand[1] + stand[3], floor[2], floor[3] - 2)
    with Session() as s:
        app = s.start_app(program)
        if app.shot().count(empty, "red"):
            fail("the tray is not empty at the start")
        app.drag(layout.centre("img2d"), layout.centre("imgSlot"))
        app.drag(layout.centre("img2d"), STAND)  # let go on the stand: adds nothing
        wait_for("the display to show $2.00", lambda: app.shot().shows_amount(display, "2.00"))
        app.click(*layout.centre("cmdOrder(1)"))
        shot = wait_for("the can to reach the tray",
                        lambda: (lambda shot: shot if shot.count(tray, "red") > 1500 else None)(
                            app.shot()))
        if not shot.count(change, "red") > 40:
            fail("no change shown")
        if os.environ.get("SHOT_OUT"):
            shot.save(os.environ["SHOT_OUT"])
    print("purchase with the real pointer: ok")


if __name__ == "__main__":
    main(test)
