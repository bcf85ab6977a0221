#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""Where the window opens on a 1366 x 768 screen: centred at density 1; at
density 2, where it is taller than the screen, centred across and with its
top edge on the screen, so that the display can be reached. Under a window
manager (openbox) the same, measured on the frame it puts around the window:
the title bar on the screen, the margins on either side equal.

Usage: placement.py PROGRAM
"""
import sys

from harness import Session, fail, main, wait_for

SCREEN = (1366, 768)


def frame_of(session, app):
    """The window's box with the frame the window manager drew around it,
    from the extents it gives the window ((0, 0, 0, 0) without one)."""
    x, y, w, h = app.geometry()
    d = session.display
    extents = app.window.get_full_property(d.intern_atom("_NET_FRAME_EXTENTS"), 0)
    left, right, top, bottom = extents.value if extents else (0, 0, 0, 0)
    return (x - left, y - top, w + left + right, h + top + bottom)


def test():
    program = sys.argv[1]
    problems = []
    for manager in (None, "openbox"):
        with Session(screens=[f"{SCREEN[0]}x{SCREEN[1]}x24"]) as session:
            if manager:
                session.start_window_manager([manager])
            for scale in (1, 2):
                problems += place(session, program, scale, manager)
    if problems:
        fail("; ".join(problems))
    print("placement: ok")


def place(session, program, scale, manager):
    problems = []
    under = f" under {manager}" if manager else ""
    app = session.start_app(program, env={"QT_SCALE_FACTOR": str(scale)})
    if manager:
        wait_for("the window manager's frame", lambda: frame_of(session, app)[2] >
                 app.geometry()[2] or frame_of(session, app)[3] > app.geometry()[3])
    x, y, w, h = frame_of(session, app)
    app.end()
    print(f"scale {scale}{under}: {w}x{h} at ({x}, {y})")
    centred_x = (SCREEN[0] - w) // 2
    centred_y = max(0, (SCREEN[1] - h) // 2)
    if abs(x - centred_x) > scale or abs(y - centred_y) > scale:
        problems.append(f"scale {scale}{under}: the window is at ({x}, {y}), "
                        f"not ({centred_x}, {centred_y})")
    return problems


if __name__ == "__main__":
    main(test)
