# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""What the accessibility tests read the program with, as a screen reader
does: its application on the registry, the nodes of its tree and their text,
and the main loop that lets the bus's events arrive."""
import os
import sys
import time

import pyatspi
from gi.repository import Gio, GLib

from harness import main


def pump(seconds):
    """Lets events arrive for `seconds`."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not context.iteration(False):
            time.sleep(0.01)


def bus_up():
    """Whether the accessibility bus's launcher has taken its name on the
    session bus (else asking for the bus would start another)."""
    reply = Gio.bus_get_sync(Gio.BusType.SESSION).call_sync(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)), GLib.VariantType("(b)"),
        Gio.DBusCallFlags.NONE, -1)
    return reply.unpack()[0]


def application(pid):
    """The program's own application on the registry: the one of process
    `pid` that its toolkit, Qt, registered. Another may share its name and
    its process: GTK's, where the toolkit loaded GTK's platform theme."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid and \
                    app.get_toolkit_name() == "Qt":
                return app
        except Exception:
            continue  # an application that has gone meanwhile
    return None


def walk(node):
    """`node` and every node below it."""
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i))


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def main_on_own_bus(test):
    """harness.main(test), on a D-Bus session of its own, which the
    accessibility bus starts from."""
    if not os.environ.get("VM_A11Y_SESSION"):
        os.environ["VM_A11Y_SESSION"] = "1"
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv)
    main(test)
