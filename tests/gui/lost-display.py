#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""The X server goes away under the program: at rest, in the middle of a
drag, with a selection held down. The program ends with status 1 and the
toolkit's message, and under the sanitizers with nothing else reported.

Usage: lost-display.py PROGRAM LAYOUT_FILE
"""
import sys

from harness import Layout, Session, fail, main


def test():
    program, layout = sys.argv[1], Layout(sys.argv[2])
    for name, start, button, end in (("at rest", None, None, None),
                                     ("mid-drag", layout.centre("img1d"), 1,
                                      layout.centre("imgSlot")),
                                     ("with a selection held", layout.centre("cmdOrder(9)"), 3,
                                      None)):
        with Session() as s:
            app = s.start_app(program)
            if start:
                s.move(*app.point(*start))
                s.button(True, button)
                if end:
                    s.move(*app.point(*end))
            s.display.sync()  # the X server has taken the input
            s.xvfb.terminate()
            s.xvfb.wait(10)
            status = app.exit_status(60)
            log = app.output()
            if status != 1:
                fail(f"{name}: status {status}, not 1: {log}")
            if "X11 connection broke" not in log:
                fail(f"{name}: {log}")
            if "Sanitizer" in log:
                fail(f"{name}: the sanitizers reported: {log}")
            print(f"X server gone {name}: status 1")
    print("lost display: ok")


if __name__ == "__main__":
    main(test)
