#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""The machine played with the keyboard and the Orca screen reader alone, on
a private X server and session bus. Orca starts after the window, as it may
for a user, and it is Orca that starts the accessibility bus (through the
session bus, as on a desktop that has none running); see orca-play.py.

Usage: orca.py PROGRAM
"""
import os
import subprocess
import sys

from harness import Session, fail, main

HERE = os.path.dirname(os.path.abspath(__file__))
# orca-play.py's status when the test cannot run here (CTest's SKIP_RETURN_CODE).
SKIPPED = 77


def test():
    program = sys.argv[1]
    with Session() as s:
        # What the session bus starts (the accessibility bus, the registry
        # that makes Orca's clicks and reads the keys) does so on this X server.
        subprocess.run(["dbus-update-activation-environment", f"DISPLAY={s.name}"], check=True)
        env = s.env()
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        app = s.start_app(program, env=env)
        # Debian's python3, which holds Orca's modules.
        played = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "orca-play.py"),
                                 s.work, str(app.window.id)], env=s.env(), check=False)
        if played.returncode == SKIPPED:
            raise SystemExit(SKIPPED)  # see own_namespace in orca-play.py
        if played.returncode != 0:
            fail(f"playing with Orca (program output: {app.output()})")


if __name__ == "__main__":
    if not os.environ.get("VM_ORCA_SESSION"):
        # A session bus of its own, and settings of its own: a desktop setting
        # left on by an earlier session would turn accessibility on before
        # Orca starts.
        os.environ.update({"VM_ORCA_SESSION": "1", "GSETTINGS_BACKEND": "memory"})
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv)
    main(test)
