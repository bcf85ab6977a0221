#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""The X server goes away under the program: at rest, in the middle of a
drag, with a selection held down. The program ends with status 1 and says
that the X11 connection broke, and under the sanitizers with nothing else
reported. Where Qt's GTK platform theme is installed, the same again with
it loaded, as a GNOME desktop's Qt loads it, on a session bus of the test's
own: GTK then holds a connection of its own to the X server, which may be
the first to find it gone.

Usage: lost-display.py PROGRAM LAYOUT_FILE
"""
import glob
import os
import sys

from harness import Layout, Session, fail, main, wait_for

GTK_THEME = glob.glob("/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so")


def private_bus(s):
    """A session bus of the session's own; the program's environment for it."""
    socket = s.path("bus")
    s.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
             f"--address=unix:path={socket}"], "bus.log", env=s.env())
    wait_for("the session bus", lambda: os.path.exists(socket))
    return {"DBUS_SESSION_BUS_ADDRESS": f"unix:path={socket}"}


def test():
    program, layout = sys.argv[1], Layout(sys.argv[2])
    themes = [None] + (["gtk3"] if GTK_THEME else [])
    for theme in themes:
        for name, start, button, end in (("at rest", None, None, None),
                                         ("mid-drag", layout.centre("img1d"), 1,
                                          layout.centre("imgSlot")),
                                         ("with a selection held",
                                          layout.centre("cmdOrder(9)"), 3, None)):
            if theme:
                name += f", with the {theme} platform theme"
            with Session() as s:
                env = dict(private_bus(s), QT_QPA_PLATFORMTHEME=theme) if theme else None
                app = s.start_app(program, env=env)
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
    if not GTK_THEME:
        print("(Qt's GTK platform theme is not installed here: the toolkit's own alone)")
    print("lost display: ok")


if __name__ == "__main__":
    main(test)
