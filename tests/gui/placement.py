#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""Where the window opens on a 1366 x 768 screen: centred at density 1; at
density 2, where it is taller than the screen, centred across and with its
top edge on the screen, so that the display can be reached.

Usage: placement.py PROGRAM
"""
import sys

from harness import Session, fail, main

SCREEN = (1366, 768)


def test():
    program = sys.argv[1]
    problems = []
    with Session(screens=[f"{SCREEN[0]}x{SCREEN[1]}x24"]) as session:
        for scale in (1, 2):
            app = session.start_app(program, env={"QT_SCALE_FACTOR": str(scale)})
            x, y, w, h = app.geometry()
            app.end()
            print(f"scale {scale}: {w}x{h} at ({x}, {y})")
            centred_x = (SCREEN[0] - w) // 2
            centred_y = max(0, (SCREEN[1] - h) // 2)
            if abs(x - centred_x) > scale or abs(y - centred_y) > scale:
                problems.append(f"scale {scale}: the window is at ({x}, {y}), "
                                f"not ({centred_x}, {centred_y})")
    if problems:
        fail("; ".join(problems))
    print("placement: ok")


if __name__ == "__main__":
    main(test)
