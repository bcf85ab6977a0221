#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""The window as a person first sees it: white panel, green text on the
black display, the can hidden behind the stand, an empty tray.

Usage: window-look.py PROGRAM LAYOUT_FILE     (SHOT_OUT=FILE keeps the shot)
"""
import os
import sys

from harness import Failure, Layout, Session, fail, is_colour, main, wait_for

# Points of the bare window: below the stand, and right of the coins.
BARE = [(20, 500), (548, 250)]


def test():
    program, layout = sys.argv[1], Layout(sys.argv[2])
    display = layout.box("lblDisplay")
    outline = layout.box("Shape2")
    tray = layout.inside("Shape2")
    with Session() as s:
        app = s.start_app(program)

        # The window is mapped before its first frame is drawn: wait for that
        # frame (on a busy machine it can come late), then check every part.
        def painted():
            shot = app.shot()
            return is_colour(shot.pixel(*BARE[0]), "white") and shot.count(display, "green") > 150
        try:
            wait_for("the first frame", painted, timeout=20)
        except Failure:
            pass
        shot = app.shot()
        if os.environ.get("SHOT_OUT"):
            shot.save(os.environ["SHOT_OUT"])

        _, _, w, h = app.geometry()
        if (w, h) != (layout.width, layout.height):
            fail(f"window is {w}x{h}, not {layout.width}x{layout.height}")
        for point in BARE:
            if not is_colour(shot.pixel(*point), "white"):
                fail(f"background at {point} is {shot.pixel(*point)}, not white")
        if shot.count(display, "green") <= 150:
            fail("no green text on the display")
        ink = (display[0] + display[2] - 5, display[1] + display[3] - 3)
        if not is_colour(shot.pixel(*ink), "black"):
            fail(f"display background is {shot.pixel(*ink)}, not black")
        inside = (tray[0] + tray[2] // 2, tray[1] + tray[3] // 2)
        if not is_colour(shot.pixel(*inside), "grey"):
            fail(f"tray at {inside} is {shot.pixel(*inside)}, not the grey floor")
        if shot.count(tray, "red"):
            fail("something red lies in the tray before any sale")
        if not is_colour(shot.pixel(outline[0], inside[1]), "black"):
            fail("tray outline missing")
    print("window look: ok")


if __name__ == "__main__":
    main(test)
