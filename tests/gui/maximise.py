#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""Weston's maximise and full-screen bindings (Super+Shift+M, Super+Shift+F),
the program a Wayland client of it: the compositor puts the window in that
state, as its protocol log shows, and the program asks for its normal state
back at once; the window is at its own size again, the program running,
the credit it had still there.

Usage: maximise.py PROGRAM LAYOUT_FILE
"""
import re
import sys

from harness import Layout, Session, fail, main, shows_amount, wait_for, window_box

OUTPUT = (1000, 800)
PANEL = (559, 533)


def shows_credit(session, panel, display):
    """The display shows the $2.00 paid."""
    x, y, w, h = display
    return shows_amount(session.grab(panel[0] + x, panel[1] + y, w, h), "2.00")


def panel_in(session, box):
    """The panel's top-left: the window's box less its title bar and border."""
    left, top, right, bottom = box
    return left + (right - left - PANEL[0]) // 2, bottom - 1 - PANEL[1]


def test():
    program, layout = sys.argv[1], Layout(sys.argv[2])
    coin, slot = layout.centre("img2d"), layout.centre("imgSlot")
    display = layout.box("lblDisplay")
    with Session(screens=[f"{OUTPUT[0]}x{OUTPUT[1]}x24"]) as session:
        env = session.start_weston(*OUTPUT)
        env["WAYLAND_DEBUG"] = "client"  # the protocol, to see the compositor's requests
        app = session.start_client(program, env)
        box = wait_for("the window", lambda: (app.running() or fail(
            "the program ended: " + app.output())) and window_box(session, *OUTPUT), timeout=30)
        box = wait_for("the window's whole frame", lambda: (
            lambda b: b if b and b[2] - b[0] == PANEL[0] + 2 else None)(
                window_box(session, *OUTPUT)))
        # Weston's pointer follows the X pointer, clamped at the output's
        # edges: two opposite corners bring the two into step.
        session.move(0, 0)
        session.move(OUTPUT[0] - 1, OUTPUT[1] - 1)
        panel = panel_in(session, box)

        # Two dollars onto the slot.
        session.move(panel[0] + coin[0], panel[1] + coin[1])
        session.button(True)
        session.move(panel[0] + slot[0] - 20, panel[1] + slot[1] + 20)
        session.move(panel[0] + slot[0], panel[1] + slot[1])
        session.button(False)
        session.move(OUTPUT[0] - 1, OUTPUT[1] - 1)
        wait_for("the credit on the display", lambda: shows_credit(session, panel, display))

        def binding(key):
            for name in ("Super_L", "Shift_L", key):
                session.key(name, True)
            for name in (key, "Shift_L", "Super_L"):
                session.key(name, False)

        # A click on the stand gives the window the keyboard.
        session.move(panel[0] + 150, panel[1] + 250)
        session.button(True)
        session.button(False)

        def active():
            """The title is dark only while the window is active."""
            rows = session.grab(box[0] + 180, box[1], 200, 30)
            return sum(1 for row in rows for p in row if max(p) < 110) > 80
        wait_for("the window to be active", active)
        own = box

        for key, state in (("m", "maximized"), ("f", "fullscreen")):
            before = len(app.output())
            binding(key)
            # The compositor's configure with a size of its own for the
            # window, then the program's request to leave that state (the
            # Wayland library names an object xdg_toplevel@N, from 1.23
            # xdg_toplevel#N).
            asked = re.compile(rf"xdg_toplevel[@#]\d+\.configure\([1-9]\d*, [1-9]\d*, array\[\d+\]"
                               rf"\).*-> xdg_toplevel[@#]\d+\.unset_{state}\(\)", re.DOTALL)
            wait_for(f"the compositor to make the window {state} and the program to ask back",
                     lambda: (app.running() or fail("the binding ended the program: " +
                                                    app.output()[-2000:])) and
                     asked.search(app.output(), before))
            box = wait_for("the window at its own size again", lambda: (
                lambda b: b if b and b[2] - b[0] == own[2] - own[0] and
                b[3] - b[1] == own[3] - own[1] else None)(window_box(session, *OUTPUT)))
            panel = panel_in(session, box)
            wait_for(f"the credit after the window was {state}",
                     lambda: shows_credit(session, panel, display))
        if not app.running():
            fail("the program ended: " + app.output())
        app.end()
    print("maximise and full screen under weston undone at once, the credit kept: ok")


if __name__ == "__main__":
    main(test)
