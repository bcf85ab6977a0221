#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""The window shows the machine from the moment it is mapped, before the
program has painted anything: the program is stopped when it asks for the
map, the window is mapped, and what the X server then shows in it must be
the window as it stands once the program has gone on and settled (the
display's scrolling text apart).

Usage: first-map.py PROGRAM LAYOUT_FILE
"""
import sys

from harness import Layout, Session, fail, main, settled


def outside(shot, box):
    """The shot's rows with the pixels of `box` left out."""
    x0, y0, w, h = box
    return [row[:x0] + row[x0 + w:] if y0 <= y < y0 + h else row
            for y, row in enumerate(shot.rows)]


def test():
    program, layout = sys.argv[1], Layout(sys.argv[2])
    for ratio in (1, 2):  # the two the build stores the first frame at
        display = tuple(ratio * n for n in layout.box("lblDisplay"))
        with Session(screens=["1280x1200x24"]) as s:  # room for the whole window at 2
            app = s.start_stopped_at_map(program, env={"QT_SCALE_FACTOR": str(ratio)})
            at_map = outside(app.shot(), display)
            app.resume()
            standing = settled("the window to settle", lambda: outside(app.shot(), display))
            wrong = sum(p != q for row, other in zip(at_map, standing) for p, q in zip(row, other))
            if wrong:
                fail(f"at ratio {ratio}, at its map, before its first paint, the window shows "
                     f"{wrong} pixels other than it shows once it stands")
    print("the machine in the window from its map on, at ratios 1 and 2: ok")


if __name__ == "__main__":
    main(test)
