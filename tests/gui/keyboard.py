#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""The machine played with the keyboard alone, as xdotool types it into a
real window on a private X server; not one pointer event is sent. Keys 1
to 6 pay, Tab reaches a drink and P buys it: the can is seen in the tray.
A P held down while the X server repeats it buys one can, a 6 held down is
one coin, and 200 presses of 6 typed with no gap between them are $400.00.
What the display and the change box show is read through the
accessibility bus, which only reads. With --wayland the program is a
client of a weston nested in the X server, which repeats a held key its own
way, and the can is seen through the accessibility bus.

Usage: keyboard.py [--wayland] PROGRAM LAYOUT_FILE
"""
import os
import subprocess
import sys

import pyatspi

from atspi import application, bus_up, main_on_own_bus, pump, text_of, walk
from harness import TITLE, Failure, Layout, Session, fail, wait_for, whole_stacks


changes = []  # what the display's text became and what was told, as the bus says


def on_change(event):
    """Keeps what the display's text became, and what the program told."""
    source = event.source
    if source is None:
        return
    if source.getRole() == pyatspi.ROLE_NOTIFICATION:
        changes.append(f"told {source.name!r}")
    elif source.parent is not None and source.parent.name == "Display" and \
            event.type.startswith("object:text-changed"):
        changes.append(text_of(source))


def controls(pid):
    """The window, the display's text, the change box and the can, from the
    tree of the program of process `pid`."""
    def frame():
        app = application(pid)
        if app is None:
            return None
        for j in range(app.childCount):
            if app.getChildAtIndex(j).name == TITLE:
                return app.getChildAtIndex(j)
        return None
    window = wait_for("the window's tree", frame, 20, idle=pump)
    by_name = {n.name: n for n in walk(window)}
    if "Display" not in by_name or "Change" not in by_name:
        fail(f"no display or change box in the tree: {sorted(by_name)}")
    return window, by_name["Display"].getChildAtIndex(0), by_name["Change"], by_name["Can"]


def test():
    args = sys.argv[1:]
    wayland = args[:1] == ["--wayland"]
    program, layout = args[-2], Layout(args[-1])
    can = layout.box("imgCan")
    stand = layout.box("Image1")
    tray = (can[0], stand[1] + stand[3] + 5, can[2], can[3] - 5)
    with Session() as s:
        s.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], "bus.log",
                env=s.env())
        os.environ["DISPLAY"] = s.name
        wait_for("the accessibility bus", bus_up)
        pyatspi.Registry.registerEventListener(on_change, "object:text-changed",
                                               "object:state-changed:showing")
        always = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
        if wayland:
            env = s.start_weston(800, 700)
            env.update(always)
            env["LC_ALL"] = os.environ.get("LC_ALL", "en_US.UTF-8")
            app = s.start_client(program, whole_stacks(env))
        else:
            app = s.start_app(program, env=always)
        try:
            window, display, change, can = controls(app.process.pid)
            pointer = s.display.screen().root.query_pointer()
            start = (pointer.root_x, pointer.root_y)

            def xdotool(*args):
                subprocess.run(["xdotool", *args], env=s.env(), check=True)

            def shows(what, node, text, seconds=10):
                wait_for(f"{what} to read {text!r} (it reads {text_of(node)!r})",
                         lambda: text_of(node) == text, seconds, idle=pump)

            if not wayland:  # weston's window has the X focus from its start
                xdotool("windowfocus", "--sync", str(app.window.id))
            wait_for("the window to have the keyboard",
                     lambda: window.getState().contains(pyatspi.STATE_ACTIVE), idle=pump)
            # $2.05 with every coin key; Tab from Cola to Lemon, $2.00.
            xdotool("key", "5", "4", "3", "3", "2", "1")
            shows("the display", display, "$2.05")
            xdotool("key", "Tab", "p")
            shows("the change box", change, "$0.05")
            if wayland:
                wait_for("the can in sight",
                         lambda: can.getState().contains(pyatspi.STATE_SHOWING), idle=pump)
            else:
                wait_for("the can to reach the tray",
                         lambda: app.shot().count(tray, "red") > 1500, idle=pump)
            print("keys 1 to 6, Tab and P: Lemon bought, $0.05 change, the can in the tray")

            # Held while the X server repeats it: the price all along, and
            # the credit back once let go of.
            xdotool("key", "5")
            shows("the display", display, "$1.00")
            xdotool("keydown", "p")
            shows("the display", display, "$2.00")
            changes.clear()
            pump(1.5)  # past the window system's repeat delay, its repeats coming
            if text_of(display) != "$2.00" or changes:
                fail(f"while P was held the display read or the program told {changes}")
            xdotool("keyup", "p")
            shows("the display", display, "$1.00")
            print("P held for 1.5 s with $1.00: the price all the while, unchanged, then the credit")

            # A 6 held down: one coin. Then 200 of them with no gap.
            xdotool("keydown", "6")
            pump(1.5)
            xdotool("keyup", "6")
            shows("the display", display, "$3.00")
            xdotool("key", "--delay", "0", *["6"] * 200)
            shows("the display", display, "$403.00", 60)  # a slow build takes long over them
            print("6 held for 1.5 s: one coin; 200 presses of 6 with no gap: $400.00")

            # Shift+Tab twice, Lemon to Cola to Money Back, and Space: the refund.
            xdotool("key", "shift+Tab", "shift+Tab", "space")
            shows("the change box", change, "$403.00")
            pointer = s.display.screen().root.query_pointer()
            if (pointer.root_x, pointer.root_y) != start:
                fail("the pointer moved")
            print("Money Back with Shift+Tab and Space: $403.00 paid back; no pointer event")
        except Failure as failure:
            fail(f"{failure} (program output: {app.output()})")


if __name__ == "__main__":
    main_on_own_bus(test)
