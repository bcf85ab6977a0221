#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""Closing the window in the middle of something ends the program cleanly,
with status 0: while a coin or the can is being dragged, while a can drops
into the tray right after a sale, while a selection is held down. The
window is closed as a window manager's close box closes it.

Usage: close-mid-action.py PROGRAM LAYOUT_FILE
"""
import sys

from harness import BARE, Layout, Session, fail, main, wait_for


def test():
    program, layout = sys.argv[1], Layout(sys.argv[2])
    slot = layout.centre("imgSlot")
    display = layout.box("lblDisplay")
    can = layout.box("imgCan")
    stand = layout.box("Image1")
    below_stand = (can[0], stand[1] + stand[3], can[2], can[3])  # the can's way into the tray

    with Session() as s:
        def closes_cleanly(app, what):
            app.close()
            status = app.exit_status()
            s.button(False, 1)
            s.button(False, 3)
            if status != 0:
                fail(f"{what}: the program ended with status {status}: {app.output()}")
            print(f"closed {what}: status 0")

        app = s.start_app(program)
        s.move(*app.point(*BARE))
        arrow = wait_for("a pointer image", s.pointer_image)
        closes_cleanly(app, "at rest")

        # A coin on its way, over the bare panel (the refusing hand) and over
        # the slot (the pointing hand); the can on its way over the stand.
        for name, start, end in (("50 cent over the bare panel", layout.centre("img50c"), BARE),
                                 ("2 dollar over the slot", layout.centre("img2d"), slot),
                                 ("the can over the stand", (140, 462), (150, 200))):
            app = s.start_app(program)
            s.move(*app.point(*start))
            s.button(True)
            s.move(*app.point((start[0] + end[0]) // 2, (start[1] + end[1]) // 2))
            s.move(*app.point(*end))
            wait_for(f"dragging {name} to show on the pointer", lambda: s.pointer_image() != arrow)
            closes_cleanly(app, f"mid-drag, {name}")

        # A selection held down across a display tick.
        app = s.start_app(program)
        s.move(*app.point(*layout.centre("cmdOrder(7)")))
        s.button(True, 3)
        last = None

        def still():  # two looks a tick apart alike: the display stopped
            nonlocal last
            now, last = last, app.shot().rows[display[1]:display[1] + display[3]]
            return now == last
        wait_for("the display to stop for the held selection", still, step=0.6)
        closes_cleanly(app, "with selection 7 held down")

        # Right after a sale, while the can drops: the close goes once the
        # can has come out from behind the stand, before it lies still.
        for also in ("", "with a coin on its way"):
            app = s.start_app(program)
            app.drag(layout.centre("img2d"), slot, steps=2)
            app.drag(layout.centre("img50c"), slot, steps=2)
            wait_for("the display to show $2.50",
                     lambda: app.shot().shows_amount(display, "2.50"))
            app.click(*layout.centre("cmdOrder(9)"))  # $2.40 of the $2.50
            if also:
                s.move(*app.point(*layout.centre("img1d")))
                s.button(True)
                s.move(*app.point(*slot))
            wait_for("the can to come out from behind the stand",
                     lambda: app.shot().count(below_stand, "red") > 0, timeout=5, step=0.005)
            closes_cleanly(app, "mid-drop" + (", " + also if also else ""))
    print("close mid-action: ok")


if __name__ == "__main__":
    main(test)
