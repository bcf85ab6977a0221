#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""A message bus that never answers does not hold the machine up: with the
session bus a stopped bus daemon, a socket that never accepts or one that
accepts and never speaks, with AT_SPI_BUS_ADDRESS naming such a socket, or
with the accessibility bus the session bus's launcher names stopped, the
window paints, takes a coin's key and Money Back, and closes at its close
request with status 0; the program says so once on stderr. And a clean
run: a session bus that answers late, but within the program's wait, and
an accessibility bus that starts after the window, a screen reader then
saying it is there: the program joins it and a screen reader's library
finds it there.

Usage: silent-bus.py PROGRAM LAYOUT_FILE
"""
import os
import signal
import socket
import subprocess
import sys
import threading
import time

from atspi import application, bus_up, main_on_own_bus, pump
from harness import App, Layout, Session, fail, wait_for

SENTENCE = "The desktop's message bus does not answer, so screen readers may not reach the machine."


class SilentSocket:
    """A unix socket at `path` that listens and never accepts, or with
    `accepts` takes each connection and never says a word."""

    def __init__(self, path, accepts=False):
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(path)
        self.listener.listen(8)
        self.address = "unix:path=" + path
        self.held = []
        if accepts:
            threading.Thread(target=self._hold, daemon=True).start()

    def _hold(self):
        while True:
            try:
                self.held.append(self.listener.accept()[0])
            except OSError:
                return


class LateBus:
    """A unix socket at `path` in front of the bus at `target` (a path): it
    takes each connection at once and passes it on only once released."""

    def __init__(self, path, target):
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(path)
        self.listener.listen(8)
        self.address = "unix:path=" + path
        self.target = target
        self.taken = threading.Event()  # a connection has come
        self.released = threading.Event()
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            try:
                client = self.listener.accept()[0]
            except OSError:
                return
            self.taken.set()
            threading.Thread(target=self._pass_on, args=(client,), daemon=True).start()

    def _pass_on(self, client):
        self.released.wait()
        bus = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        bus.connect(self.target)
        for source, sink in ((client, bus), (bus, client)):
            threading.Thread(target=self._pump, args=(source, sink), daemon=True).start()

    @staticmethod
    def _pump(source, sink):
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                sink.sendall(data)
        except OSError:
            pass
        for end in (source, sink):
            try:
                end.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def own_bus_daemon(s, name):
    """A session bus daemon of the test's own; its process and address."""
    daemon = s.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"], name)

    def address():
        with open(s.path(name), encoding="utf-8") as log:
            for line in log:
                if line.startswith("unix:"):
                    return line.strip()
        return None
    return daemon, wait_for("the bus daemon's address", address)


def plays_and_closes(s, app, layout, what):
    """The window painted, a coin's key and Money Back paying it out, and
    the close request ending the program with status 0."""
    wait_for(f"{what}: the window painted",
             lambda: app.shot().count((0, 0, layout.width, layout.height), "white") > 20000,
             timeout=20)
    change = layout.box("txtChange")
    before = app.look(change)
    app.focus()
    s.key("6", True)
    s.key("6", False)
    app.click(*layout.centre("cmdMoneyBack"))
    wait_for(f"{what}: the change paid out", lambda: app.look(change) != before)
    app.close()
    status = app.exit_status()
    if status != 0:
        fail(f"{what}: the program ended with status {status}: {app.output()}")


def bus_daemons_of(pid):
    """The bus daemons process `pid` started."""
    found = []
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/stat", encoding="utf-8") as stat:
                name, rest = stat.read().split(" (", 1)[1].rsplit(") ", 1)
            if name == "dbus-daemon" and int(rest.split()[1]) == pid:
                found.append(int(entry))
        except (OSError, ValueError, IndexError):
            continue
    return found


def said(app):
    return app.output().count(SENTENCE)


def test():
    program, layout = sys.argv[1], Layout(sys.argv[2])
    with Session() as s:
        # Each bus that never answers, in the session bus's place or the
        # accessibility bus's.
        daemon, stopped = own_bus_daemon(s, "stopped-bus.log")
        os.kill(daemon.pid, signal.SIGSTOP)
        never_accepts = SilentSocket(s.path("never-accepts"))
        never_speaks = SilentSocket(s.path("never-speaks"), accepts=True)
        a11y_never_speaks = SilentSocket(s.path("a11y-never-speaks"), accepts=True)
        cases = {
            "a stopped bus daemon": {"DBUS_SESSION_BUS_ADDRESS": stopped},
            "a socket that never accepts": {"DBUS_SESSION_BUS_ADDRESS": never_accepts.address},
            "a socket that accepts and never speaks": {
                "DBUS_SESSION_BUS_ADDRESS": never_speaks.address},
            "AT_SPI_BUS_ADDRESS naming a socket that never speaks": {
                "AT_SPI_BUS_ADDRESS": a11y_never_speaks.address},
        }
        for what, env in cases.items():
            app = s.start_app(program, env=env, log=f"app-{len(what)}.log")
            plays_and_closes(s, app, layout, what)
            if said(app) != 1:
                fail(f"{what}: the program said {said(app)} times that the bus does not "
                     f"answer: {app.output()}")
            print(f"{what}: painted, played, closed, said once")
        os.kill(daemon.pid, signal.SIGCONT)

        # A session bus that answers late, but in time; no accessibility
        # bus until the window is up. The session bus is the test's own.
        own = os.environ["DBUS_SESSION_BUS_ADDRESS"]
        late = LateBus(s.path("late-bus"), own.split("path=", 1)[1].split(",", 1)[0])
        process = s.spawn([program], "app-late.log",
                          env=s.env({"DBUS_SESSION_BUS_ADDRESS": late.address}))
        if not late.taken.wait(20):
            fail("the program never asked the session bus")
        time.sleep(0.3)  # the bus answers late
        late.released.set()
        app = App(s, process, None, s.path("app-late.log"))
        app.window = wait_for("the window", s.find_window, timeout=30)
        wait_for("the window painted",
                 lambda: app.shot().count((0, 0, layout.width, layout.height), "white") > 20000,
                 timeout=20)
        launcher = s.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           "a11y-bus.log", env=s.env())
        wait_for("the accessibility bus", bus_up)
        # A screen reader says it is there; from Qt 6.8 the toolkit joins
        # the bus then, and not before.
        subprocess.run(["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply",
                        "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                        "string:org.a11y.Status", "string:ScreenReaderEnabled",
                        "variant:boolean:true"], env=s.env(), check=True, capture_output=True)
        wait_for("the program on the accessibility bus", lambda: application(process.pid), 20,
                 idle=pump)
        plays_and_closes(s, app, layout, "a session bus answering late")
        if said(app):
            fail(f"a bus that answered in time was said not to: {app.output()}")
        print("a session bus answering late: the program joins the accessibility bus started "
              "after its window, plays and closes")

        # The accessibility bus the session bus names, its daemon stopped.
        a11y_daemon = wait_for("the accessibility bus's daemon",
                               lambda: bus_daemons_of(launcher.pid))[0]
        what = "the accessibility bus's daemon stopped"
        os.kill(a11y_daemon, signal.SIGSTOP)
        try:
            app = s.start_app(program, log="app-a11y-stopped.log")
            plays_and_closes(s, app, layout, what)
        finally:
            os.kill(a11y_daemon, signal.SIGCONT)  # else it outlives the test, stopped
        if said(app) != 1:
            fail(f"{what}: the program said {said(app)} times that the bus does not answer: "
                 f"{app.output()}")
        print(f"{what}: painted, played, closed, said once")
    print("silent buses: ok")


if __name__ == "__main__":
    main_on_own_bus(test)
