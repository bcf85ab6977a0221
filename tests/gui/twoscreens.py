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
from harness import Failure, Layout, Session, fail, layout_boxes, main, shows_amount, wait_for

SCREENS = [(0, 0, 1200, 1200), (1200, 0, 1800, 1200)]
SCALES = "VM-0=1;VM-1=2"


def test():
    program, layout = sys.argv[1:3]
    selections = layout_boxes(layout, "cmdOrder")
    controls = Layout(layout)
    coin, slot = controls.centre("img2d"), controls.centre("imgSlot")
    fifty = controls.centre("img50c")
    display = controls.box("lblDisplay")
    with Session(screens=["3000x1200x24"]) as session:
        session.set_monitors(SCREENS)
        session.move(5, 5)
        # The amounts as the program draws them on each screen, from a window
        # of its own there, gone before the program starts.
        drawn = session.env({"QT_SCREEN_SCALE_FACTORS": SCALES, "QT_QPA_PLATFORM": "xcb"})
        second = (SCREENS[1][0] + 100, 40)

        def shows_credit(amount, scale):
            return shows_amount(session.grab(*display_box(scale)), amount, scale, drawn,
                                second if scale == 2 else None)
        shows_amount([], "2.00", 1, drawn)
        shows_amount([], "4.00", 2, drawn, second)
        app = session.start_app(program, env={"QT_SCREEN_SCALE_FACTORS": SCALES})

        def place(scale):
            x, y, w, h = app.geometry()
            return lambda p: (round(x + p[0] * scale), round(y + p[1] * scale))

        def display_box(scale):
            at = place(scale)(display[:2])
            return (*at, round(display[2] * scale), round(display[3] * scale))

        def drop_coin(scale):
            at = place(scale)
            session.move(*at(coin))
            session.button(True)
            session.move(*at((slot[0] - 30, slot[1] + 30)))
            session.move(*at(slot))
            session.button(False)
            session.move(*at((150, 250)))  # onto the stand, out of the way

        # On the first screen, at density 1, once it is painted.
        density.first_frame(session, app, layout_boxes(layout, "lblDisplay")[-1], 1)
        x, y, w, h = app.geometry()
        if x + w > SCREENS[0][2]:
            fail(f"the window opened at ({x}, {y}), {w}x{h}, not on the first screen")
        reference = {i: density.shrunk(session, box, 1, (x, y)) for i, box in selections.items()}
        drop_coin(1)
        wait_for("$2.00 after a drop on the first screen", lambda: shows_credit("2.00", 1))

        # Onto the second screen, at density 2.
        app.move_to(*second)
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
        session.move(*place(2)(fifty))
        wait_for("a 128-pixel coin pointer on the second screen",
                 lambda: session.pointer_image()[0] == 128)
        drop_coin(2)
        wait_for("$4.00 after a drop on the second screen", lambda: shows_credit("4.00", 2))
        if not app.running():
            fail("the program ended: " + app.output())
        app.end()
    print("a coin dropped on the slot on each of two screens: ok")


if __name__ == "__main__":
    main(test)
