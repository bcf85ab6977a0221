#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""The machine played through assistive technology alone: on a private X
server (or a weston nested in it), D-Bus session and accessibility bus, a
screen reader's library (pyatspi) walks the window's accessible tree and
buys a drink through it (a11y-play.py).

Usage: a11y.py [--wayland] PROGRAM
"""
import os
import sys

from harness import TITLE, Session, fail, main, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))


def test():
    args = sys.argv[1:]
    wayland = args[:1] == ["--wayland"]
    program = args[-1]
    with Session() as s:
        s.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], "bus.log",
                env=s.env())
        # The toolkit then talks to the bus without waiting for a screen
        # reader to ask for it.
        always = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
        # Debian's python3, which holds pyatspi. It listens before the
        # program starts, so that it hears all the program says.
        player = s.spawn(["/usr/bin/python3", os.path.join(HERE, "a11y-play.py"), TITLE],
                         "play.log", env=s.env(always))

        def said():
            with open(s.path("play.log"), encoding="utf-8", errors="replace") as f:
                return f.read()
        try:
            wait_for("the player to listen",
                     lambda: any(line.startswith("listening") for line in said().splitlines()))
        except Exception:
            fail("the player did not start: " + said())
        if wayland:
            env = s.start_weston(800, 700)
            env.update(always)
            env["LC_ALL"] = os.environ.get("LC_ALL", "en_US.UTF-8")
            asan = os.environ.get("ASAN_OPTIONS")
            env["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "fast_unwind_on_malloc=0"
            app = s.start_client(program, env)
        else:
            app = s.start_app(program, env=always)
        try:
            status = player.wait(100)
        except Exception:
            status = None
        print(said(), end="")
        if status != 0:
            fail(f"playing through assistive technology (program output: {app.output()})")


if __name__ == "__main__":
    if not os.environ.get("VM_A11Y_SESSION"):
        # A D-Bus session of its own, for the accessibility bus.
        os.environ["VM_A11Y_SESSION"] = "1"
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv)
    main(test)
