#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""The change box's context menu stays on the output under weston, which
lays a popup where the program asks and moves none back: the window is
pulled down by its title bar until its bottom edge is the output's, and
the menu a right click on the change box opens there must show whole,
above the output's last row.

Usage: popup.py PROGRAM LAYOUT_FILE
"""
import sys

from harness import DESKTOP, Layout, Session, fail, main, settled, wait_for, window_box

BAR_H = 30  # the program's own title bar under weston
BORDER = 1


def test():
    program, layout = sys.argv[1], Layout(sys.argv[2])
    width, frame_h = 800, layout.height + BAR_H + BORDER
    height = frame_h + 200
    change = layout.box("txtChange")
    with Session(screens=[f"{width}x{height}x24"]) as s:
        env = s.start_weston(width, height)
        app = s.start_client(program, env)

        def corner():
            """The window's top-left corner, once the desktop shows around
            the whole window."""
            if not app.running():
                fail("the program ended: " + app.output())
            box = window_box(s, width, height)
            return box[:2] if box and box[2] - box[0] == layout.width + 2 * BORDER else None
        wait_for("the window", corner, timeout=30)
        x0, y0 = settled("the window's place", corner)
        # Weston's pointer follows the X pointer, clamped at the output's
        # edges: two opposite corners bring the two into step.
        s.move(0, 0)
        s.move(width - 1, height - 1)
        # The title bar pulled down until the window's bottom edge is the
        # output's (to a pixel or two): the program, which is not told where its window lies,
        # takes it to be at the top.
        grip = (x0 + 250, y0 + 15)
        s.move(*grip)
        s.button(True)
        steps = 0

        def top():
            """The window's top edge, in the grip's column."""
            column = s.grab(grip[0], 0, 1, height)
            return next((y for y, (p,) in enumerate(column) if p != DESKTOP), None)

        def pull():
            nonlocal steps
            steps += 1
            s.move(grip[0], grip[1] + min(steps, 10) * (height - frame_h - y0) // 10 +
                   (steps > 10) * (steps % 2))
            where = top()
            return where is not None and where >= height - frame_h - 2
        try:
            wait_for("the window at the output's bottom edge", pull, step=0.1, timeout=30)
        finally:
            s.button(False)
        x0, y0 = settled("the window's new place", corner)

        # Where the menu shows and nothing else changes: right of the change
        # box (whose focus ring the click draws) to the window's right
        # border, from above the box down to the window's bottom border.
        right = x0 + BORDER + change[0] + change[2] + 4
        top = y0 + BAR_H + change[1] - 60
        below = (right, top, x0 + BORDER + layout.width - 2 - right, height - BORDER - top)
        before = settled("the window's lower part", lambda: s.grab(*below))
        point = (x0 + BORDER + change[0] + change[2] // 2, y0 + BAR_H + change[1] + change[3] // 2)
        s.move(*point)
        s.button(True, 3)
        s.button(False, 3)

        def menu():
            """The first and last rows that changed there, once they hold a
            menu's height."""
            now = s.grab(*below)
            rows = [y for y, (a, b) in enumerate(zip(before, now)) if a != b]
            return (rows[0], rows[-1]) if rows and rows[-1] - rows[0] > 20 else None
        first, last = wait_for("the context menu", menu)
        if last == below[3] - 1:
            fail(f"the menu runs off the output's bottom edge (it shows from row "
                 f"{top + first} to the window's last, {top + last}, of {height})")
        if not app.running():
            fail("the program ended: " + app.output())
    print("the change box's menu whole on the output under weston: ok")


if __name__ == "__main__":
    main(test)
