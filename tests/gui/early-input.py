#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""Input that arrives with the window's map, before its first frame and
before the program has done anything with it, acts as it does once the
window stands: the program is stopped when it asks for the map, the input
is sent with the real pointer and keyboard, and then it goes on. What the
display and the change box show must equal what the same input shows sent
to a window that has been up a while.

Usage: early-input.py PROGRAM LAYOUT_FILE
"""
import sys

import harness
from harness import Layout, Session, fail, main, wait_for

# What the user does, step by step, as (what, argument): "drag" from one
# control to another, "press" the button over a control and hold it,
# "click" it, "key" a key, pressed and let go; and the control whose
# pixels then show the outcome (the display shows a credit or a price
# still, the change box what was paid out).
CASES = {
    "a coin dragged onto the slot": ([("drag", ("img2d", "imgSlot"))], "lblDisplay"),
    "a selection held down": ([("press", "cmdOrder(1)")], "lblDisplay"),
    "two coins' keys": ([("key", "6"), ("key", "4")], "lblDisplay"),
    "a coin's key, then Money Back": ([("key", "6"), ("key", "5"), ("click", "cmdMoneyBack")],
                                      "txtChange"),
    "two coins, then a selection": ([("drag", ("img2d", "imgSlot")), ("key", "3"),
                                     ("click", "cmdOrder(4)")], "txtChange"),
}


def send(s, app, layout, steps):
    app.focus()  # the keys go to the window, as once a window manager gave it them
    for what, argument in steps:
        if what == "drag":
            app.drag(layout.centre(argument[0]), layout.centre(argument[1]))
        elif what == "press":
            s.move(*app.point(*layout.centre(argument)))
            s.button(True)
        elif what == "click":
            app.click(*layout.centre(argument))
        elif what == "key":
            s.key(argument, True)
            s.key(argument, False)


def settled(app, boxes):
    """The boxes' pixels once they stay the same for a display tick and more."""
    def look():
        shot = app.shot()
        return [shot.box(box) for box in boxes]
    return harness.settled("the outcome to settle", look, gap=0.6, timeout=30)


def test():
    program, layout = sys.argv[1], Layout(sys.argv[2])
    display = layout.box("lblDisplay")
    for name, (steps, outcome) in CASES.items():
        boxes = [layout.box(outcome)]
        with Session() as s:
            app = s.start_app(program)
            wait_for("the first frame", lambda: app.shot().count(display, "green") > 150,
                     timeout=20)
            send(s, app, layout, steps)
            expected = settled(app, boxes)
            s.button(False)
        with Session() as s:
            app = s.start_stopped_at_map(program)
            send(s, app, layout, steps)
            app.resume()
            shown = wait_for(f"{name} at the map to show what it shows later",
                             lambda: settled(app, boxes) == expected, timeout=30)
            if not shown:
                fail(f"{name} at the map shows something else")
            s.button(False)
    print("input at the map: ok")


if __name__ == "__main__":
    main(test)
