#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""The program as a client of sway, which draws windows' frames itself when
a client lets it (xdg-decoration): the window then has sway's title bar
and not its own as well. Skipped (status 77) where sway is not installed.

Usage: sway.py PROGRAM
"""
import shutil
import sys

from harness import DESKTOP, Session, fail, main, wait_for, window_box

SCREEN = (1024, 768)
PANEL = (559, 533)
OWN_TITLE_BAR = 30


def desktop_shown(session):
    """Sway has drawn its desktop: the screen is magenta but for a pointer's
    worth. Until then the screen is the X server's own, which is no desktop
    and would read as one window filling it."""
    rows = session.grab(0, 0, *SCREEN)
    return sum(1 for row in rows for p in row if p != DESKTOP) < 64 * 64


def test():
    program = sys.argv[1]
    with Session(screens=[f"{SCREEN[0]}x{SCREEN[1]}x24"]) as session:
        env = session.start_sway()
        session.move(SCREEN[0] - 1, SCREEN[1] - 1)
        wait_for("sway's desktop", lambda: desktop_shown(session), timeout=30)
        app = session.start_client(program, env)

        def shown():
            if not app.running():
                fail("the program ended: " + app.output())
            box = window_box(session, *SCREEN)
            return box if box and box[2] - box[0] >= PANEL[0] and box[3] - box[1] >= PANEL[1] \
                else None
        wait_for("the window", shown, timeout=30)
        # The whole screen, not only the box first seen: sway may still add
        # its frame around the window, or move it.
        session.settle(0, 0, *SCREEN)
        left, top, right, bottom = window_box(session, *SCREEN)
        frame = bottom - top - PANEL[1]
        print(f"under sway the window is {right - left}x{bottom - top}: "
              f"{frame} pixels above and below the panel")
        if frame >= OWN_TITLE_BAR:
            fail(f"{frame} pixels of frame: the program draws its own title bar under sway's")
        app.end()
    print("one title bar under sway: ok")


if __name__ == "__main__":
    if not shutil.which("sway"):
        print("sway is not installed")
        sys.exit(77)
    main(test)
