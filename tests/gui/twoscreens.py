#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""Two screens of different density side by side (RandR monitors of one X
screen, the second at twice the density through QT_SCREEN_SCALE_FACTORS).
A coin dropped on the slot counts on each; moved to the dense screen, the
window takes that screen's pictures and pointers.

Usage: twoscreens.py PROGRAM LAYOUT_SOURCE
"""
import sys

import density
from harness import Failure, Session, fail, layout_boxes, main, wait_for

SCREENS = [(0, 0, 1200, 1200), (1200, 0, 1800, 1200)]
SCALES = "VM-0=1;VM-1=2"
COIN = (509, 495)  # the 2-dollar coin
SLOT = (388, 84)
FIFTY = (509, 357)  # the 50-cent coin


def test():
    program, layout = sys.argv[1:3]
    selections = layout_boxes(layout, "cmdOrder")
    with Session(screens=["3000x1200x24"]) as session:
        session.set_monitors(SCREENS)
        session.move(5, 5)
        app = session.start_app(program, env={"QT_SCREEN_SCALE_FACTORS": SCALES})

        def place(scale):
            x, y, w, h = app.geometry()
            return lambda p: (round(x + p[0] * scale), round(y + p[1] * scale))

        def display_box(scale):
            at = place(scale)((304, 8))
            return (*at, round(241 * scale), round(33 * scale))

        def green(box):
            rows = session.grab(*box)
            return sum(1 for row in rows for r, g, b in row if g > 150 and r < 80 and b < 80)

        def shows_credit(scale):
            """The display stands still on a short amount: green at its left only."""
            x, y, w, h = display_box(scale)
            return green((x, y, w // 3, h)) > 60 * scale * scale and \
                green((x + w * 2 // 5, y, w - w * 2 // 5, h)) <= 30 * scale * scale

        def drop_coin(scale):
            at = place(scale)
            session.move(*at(COIN))
            session.button(True)
            session.move(*at((SLOT[0] - 30, SLOT[1] + 30)))
            session.move(*at(SLOT))
            session.button(False)
            session.move(*at((150, 250)))  # onto the stand, out of the way

        def steady_display(scale):
            box = display_box(scale)
            session.settle(*box)
            return session.grab(*box)

        # On the first screen, at density 1, once it is painted.
        density.first_frame(session, app, layout_boxes(layout, "lblDisplay")[-1], 1)
        x, y, w, h = app.geometry()
        if x + w > SCREENS[0][2]:
            fail(f"the window opened at ({x}, {y}), {w}x{h}, not on the first screen")
        reference = {i: density.shrunk(session, box, 1, (x, y)) for i, box in selections.items()}
        drop_coin(1)
        wait_for("the credit after a drop on the first screen", lambda: shows_credit(1))

        # Onto the second screen, at density 2.
        app.move_to(SCREENS[1][0] + 100, 40)
        wait_for("the window at density 2 on the second screen",
                 lambda: app.geometry()[2] == 2 * w and app.geometry()[0] >= SCREENS[1][0])
        x2, y2, _, _ = app.geometry()
        # The window repaints at its new density some time after it has its
        # new size (a slow build may show a steady old frame meanwhile).
        worst = None

        def enlarged():
            nonlocal worst, x2, y2
            worst = None
            x2, y2, _, _ = app.geometry()
            for i, box in selections.items():
                mean, outliers = density.difference(
                    density.shrunk(session, box, 2, (x2, y2)), reference[i])
                if mean > density.MEAN_LIMIT or outliers > density.OUTLIER_LIMIT:
                    worst = (i, mean, outliers)
                    return False
            return True
        try:
            wait_for("the selections repainted at density 2", enlarged, timeout=30, step=0.2)
        except Failure:
            i, mean, outliers = worst
            fail(f"on the second screen selection {i} is not the window at density 1 "
                 f"enlarged (mean {mean:.1f}, outliers {outliers:.3f})")
        session.move(*place(2)(FIFTY))
        wait_for("a 128-pixel coin pointer on the second screen",
                 lambda: session.pointer_image()[0] == 128)
        before = steady_display(2)
        drop_coin(2)
        wait_for("the credit to grow after a drop on the second screen",
                 lambda: shows_credit(2) and steady_display(2) != before)
        if not app.running():
            fail("the program ended: " + app.output())
        app.end()
    print("a coin dropped on the slot on each of two screens: ok")


if __name__ == "__main__":
    main(test)
