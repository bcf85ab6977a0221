#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""The machine played with the keyboard and the Orca screen reader alone, on
a private X server and session bus, and what Orca says checked, with the
line it shows on a braille display for each notification. Orca starts
after the window, as it may for a user, and it is Orca that starts the
accessibility bus (through the session bus, as on a desktop that has none
running). Orca speaks into its debug file (no speech server); the lines it
would have said are read from there as they come. Fails on the first thing
a blind user would miss; Orca is ended whatever happens.

With --user-bus the session bus is the user's bus as systemd keeps it on a
desktop: a socket in the runtime folder, and no address in the environment.

With --wayland the program is a client of a weston nested in the X server,
and has the keyboard from its start. Orca and the registry know the
compositor and are on the X server too, as on a desktop with Xwayland; they
see none of the compositor's keys: Orca hears them only as the program
tells them to the registry.

Usage: orca.py [--user-bus | --wayland] PROGRAM
"""
import json
import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import tty

from gi.repository import Gio, GLib

from harness import (Failure, Session, end, fail, main, settled, start_group, wait_for,
                     window_box)

IDLE = "Vending Machine - Insert Money"
# What Orca says, then maybe the voice and its settings: "{...}" right after
# the text (Orca 43), or after a space, or " None" for no settings (Orca 48).
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)?(?: ?\{.*\}| None)?$")
# What Orca shows on its braille display (and logs as it shows it).
BRAILLE = re.compile(r"BRAILLE LINE:  '(.*)'$")
# Orca's word for something other than text given it to speak ("bad content"
# in Orca 43, "Bad content" in Orca 48).
BAD_CONTENT = re.compile(r"bad content sent to speak", re.IGNORECASE)
# The start of what Orca says of a notification: "notification TEXT" in one
# utterance (Orca 43), or "notification" and then TEXT (Orca 48).
NOTIFIED = r"^(?:notification )?"
# What Orca says on the change box: its label and its role (Orca 43), or its
# label, its name and its role (Orca 48).
CHANGE_BOX = r"^Take your change:( Change)? read only text"
# Orca's masks of the modifiers a key binding looks at (all it knows of) and
# of its own modifier (Insert here), as Orca 43 writes them in its settings.
DEFAULT_MODIFIER_MASK = 365
ORCA_MODIFIER_MASK = 256
# The size of weston's output with --wayland, at the X screen's top-left.
OUTPUT = (800, 700)
# What the test exits with when it cannot run here (CTest's SKIP_RETURN_CODE).
SKIPPED = 77
ISOLATED = ["unshare", "--map-current-user", "--pid", "--mount-proc", "--kill-child"]


def own_namespace():
    """The command that runs Orca in a process namespace of its own, or [] where
    the system allows none (a chroot refuses new user and mount namespaces).
    Orca refuses to start beside another Orca of the same user, and the user
    may be running one: without a namespace the test runs only when none
    runs, and is skipped otherwise."""
    probe = subprocess.run(ISOLATED + ["true"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    if probe.returncode == 0:
        return ISOLATED
    others = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                            stdout=subprocess.PIPE, text=True).stdout.split()
    if others:
        print("SKIP: another Orca of this user is running (" + " ".join(others) +
              "), and this system gives the test no process namespace of its own")
        raise SystemExit(SKIPPED)
    return []


class Orca:
    """Orca, with settings of its own in `work` and no speech server, in a
    process namespace of its own where the system allows one (see
    own_namespace), and what it has said."""

    def __init__(self, work, env):
        home = os.path.join(work, "orca-home")
        prefs = os.path.join(home, ".local", "share", "orca")
        os.makedirs(prefs, exist_ok=True)
        general = {"speechServerFactory": "", "enableSpeech": True}
        version = subprocess.run(["orca", "--version"], stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL, text=True).stdout
        # Orca 43 keeps the notifications it presents in a history, which
        # commands bound to no key by default read back; the test binds
        # Orca+N to the one that repeats the last. (Orca 48 keeps no
        # announcement there, only notifications.)
        self.history = re.search(r"\b43\.", version) is not None
        keys = {"repeatLastNotificationMessageHandler": [
            ["n", str(DEFAULT_MODIFIER_MASK), str(ORCA_MODIFIER_MASK), "1"]]}
        with open(os.path.join(prefs, "user-settings.conf"), "w") as settings:
            json.dump({"general": general, "keybindings": keys, "pronunciations": {},
                       "profiles": {"default": dict(general, profile=["Default", "default"])}},
                      settings)
        env = dict(env, HOME=home, XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"))
        # The debug file is a terminal, so that Orca writes it line by line.
        master, terminal = pty.openpty()
        tty.setraw(terminal)
        self.lines = []
        self.lock = threading.Lock()
        self.heard = 0  # how much of what Orca said the test has gone through
        self.heard_at = -1  # the debug line of the last thing heard
        self.process = start_group(
            own_namespace() + ["orca", "--user-prefs", prefs, "--debug-file", "/dev/stdout"],
            stdin=subprocess.DEVNULL, stdout=terminal, stderr=subprocess.STDOUT, env=env)
        os.close(terminal)
        threading.Thread(target=self._read, args=(master,), daemon=True).start()

    def _read(self, master):
        pending = b""
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                break
            if not chunk:
                break
            pending += chunk
            *complete, pending = pending.split(b"\n")
            with self.lock:
                self.lines += [line.decode("utf-8", "replace").rstrip("\r") for line in complete]
        os.close(master)

    def log(self):
        with self.lock:
            return list(self.lines)

    def said(self):
        """What Orca said, each with the number of its debug line."""
        return [(n, m.group(1)) for n, m in enumerate(map(SPEECH.search, self.log())) if m]

    def spoken(self):
        return [text for _, text in self.said()]

    def hear(self, what, pattern, seconds=10):
        """Waits until Orca says something matching `pattern` (a regular
        expression), after all that was heard before; returns the line."""
        def said():
            spoken = self.said()
            for i in range(self.heard, len(spoken)):
                if re.search(pattern, spoken[i][1]):
                    self.heard = i + 1
                    self.heard_at = spoken[i][0]
                    return spoken[i][1]
            if self.process.poll() is not None:
                fail(f"Orca ended while waiting for {what}")
            return None
        try:
            return wait_for(what, said, seconds)
        except Failure:
            if self.process.poll() is not None:
                raise
            fail(f"Orca did not say {what} ({pattern!r}); it said: {self.spoken()[self.heard:]}")

    def shown(self, what, text, seconds=10):
        """Waits for the line Orca puts on the braille display after the last
        thing heard, a notification, and fails unless it is `text`: what
        is spoken as a notification is shown in braille too."""
        def line():
            for logged in self.log()[self.heard_at + 1:]:
                shown = BRAILLE.search(logged)
                if shown:
                    return shown
            return None
        shown = wait_for(f"the braille line of {what}", line, seconds).group(1)
        if shown != text:
            fail(f"Orca showed {shown!r} in braille for {what}, not {text!r}")

    def told(self, step, what, pattern, seconds=10):
        """`hear`, and prints what was heard after `step`."""
        print(f"{step}: {self.hear(what, pattern, seconds)!r}")

    def quiet(self, seconds):
        """Waits until Orca has said nothing for `seconds`; returns what it
        said, all of it heard."""
        settled("Orca to go quiet", lambda: len(self.spoken()), gap=seconds, timeout=30)
        spoken = self.spoken()
        said, self.heard = spoken[self.heard:], len(spoken)
        return said


def listeners_settled():
    """Waits until the screen reader's listeners are in the accessibility
    registry and have stopped coming: Orca speaks its start before it has
    registered them all, and what the program says before a listener is
    registered reaches nobody (Orca 48 registers them later, and over a longer
    time, than Orca 43)."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE,
                                5000).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)

    def registered():
        reply = bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                              "org.a11y.atspi.Registry", "GetRegisteredEvents", None,
                              GLib.VariantType("(a(ss))"), Gio.DBusCallFlags.NONE, 5000)
        return sorted(reply.unpack()[0])
    wait_for("Orca's focus listener in the registry",
             lambda: any(name.lower() == "object:statechanged:focused" for _, name in registered()),
             timeout=20)
    events = settled("Orca's listeners to stop coming", registered, gap=0.5, timeout=20)
    bus.close_sync()
    return events


def play(s, orca, window):
    """A purchase, Money Back and a sold-out selection, with Orca's keys on
    the window `window` (its X id) of session `s`, which is given the X
    focus once Orca listens; or, with `window` None, on the window of a
    Wayland client that has the keyboard from its start."""
    def key(*keys):
        """Types each of `keys` ("a", or "a+b" held together) at a quick
        typist's pace, 60 ms from one key event to the next, without waiting
        for Orca: the program must keep each key and Orca's answer on it
        together however late the answer comes."""
        for name in keys:
            held = ["Shift_L" if part == "shift" else part for part in name.split("+")]
            for part, down in [(p, True) for p in held] + [(p, False) for p in reversed(held)]:
                s.key(part, down)
                time.sleep(0.06)

    def status_bar():
        """Orca's command that reads the window's status bar: Orca+KP_Enter twice."""
        key("KP_Insert+KP_Enter", "KP_Insert+KP_Enter")

    orca.hear("that it is on", r"^Screen reader on\.$", 20)
    listeners_settled()
    if window is not None:
        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=s.env(), check=True)
    focus = orca.hear("the window and its focused selection", r"Cola, \$1\.80", 10)
    print(f"Orca started after the window, and on the window says: {focus!r}")

    status_bar()
    orca.told("status bar command", 'the display', re.escape(IDLE))

    key("6")
    orca.told("6 (2 dollar)", 'the credit', r'\$2\.00')
    orca.shown("the credit", "$2.00")
    key("Tab")
    orca.told("Tab", 'the next selection', r'Lemon, \$2\.00')
    key("p")
    price = orca.hear("the price of the sale", r"\$2\.00")
    orca.shown("the price", "$2.00")
    change = orca.hear("the can's drop and the change",
                       NOTIFIED + r"Lemon dropped into the tray\. Change: \$0\.00")
    orca.shown("the sale", "Lemon dropped into the tray. Change: $0.00")
    print(f"P on the selection: {price!r}, then {change!r}")

    key("3", "1")  # 20 cent, 5 cent
    orca.told("3, 1", 'the credit', r'\$0\.25')
    orca.shown("the credit", "$0.25")
    key("shift+Tab", "shift+Tab")  # Cola, then round to Money Back
    orca.hear("Money Back", r"Money Back")
    key("space")
    orca.told("Money Back", 'the refund, without a can', NOTIFIED + r'Change: \$0\.25')
    orca.shown("the refund", "Change: $0.25")
    key("shift+Tab")
    orca.hear("the change box", CHANGE_BOX)
    said = orca.quiet(1.5)
    print(f"Shift+Tab to the change box: {said!r}")
    if [line for line in said if "selected" in line] or \
            sum("$0.25" in line for line in said) != 1:
        fail(f"Orca did not read the change box once, unselected: {said}")
    key("Tab")  # straight out again, to Money Back: nothing but Money Back
    said = orca.quiet(1.5)
    print(f"Tab straight out of the change box: {said!r}")
    if not [line for line in said if re.match(r"Money Back (push )?button\.", line)] or \
            [line for line in said if "select" in line]:
        fail(f"Orca said more than Money Back leaving the change box: {said}")
    key("shift+Tab")
    orca.hear("the change box again", CHANGE_BOX)
    key("Home")  # Orca asks for the word and the line at the caret
    print(f"Home: {orca.quiet(1.5)!r}")
    key("4")  # 50 cent: the program still runs, and its display still changes
    orca.told("4 (50 cent)", 'the credit', r'\$0\.50')
    orca.shown("the credit", "$0.50")
    status_bar()
    orca.told("status bar command", 'the display', r'\$0\.50')
    key("Tab")
    orca.hear("Money Back", r"Money Back")
    key("space")
    orca.hear("the refund", NOTIFIED + r"Change: \$0\.50")
    orca.shown("the refund", "Change: $0.50")

    # Lemon's nine other cans ($2.00 each); the next press is told it is
    # sold out.
    key("Tab")
    orca.hear("Cola", r"Cola")
    key("Tab")
    orca.hear("Lemon", r"Lemon")
    for sale in range(1, 10):
        key("6")
        orca.hear(f"credit {sale}", r"\$2\.00")
        key("p")
        orca.hear(f"sale {sale}", NOTIFIED + r"Lemon dropped into the tray\. Change: \$0\.00")
        orca.shown(f"sale {sale}", "Lemon dropped into the tray. Change: $0.00")
    key("p")
    orca.told("Lemon again", 'that it is sold out', r'Out of order')
    orca.shown("the sold-out selection", "Out of order")

    # 50 presses of 6 with no gap, each told to Orca before the window has
    # it: every one a coin. Then a 6 held down as the X server repeats it: one.
    subprocess.run(["xdotool", "key", "--delay", "0", *["6"] * 50], env=s.env(), check=True)
    orca.told("50 presses of 6 with no gap", 'the credit', NOTIFIED + r'\$100\.00', 30)
    orca.shown("the credit", "$100.00")
    s.key("6", True)
    time.sleep(1.5)
    s.key("6", False)
    orca.told("6 held for 1.5 s", 'the credit', NOTIFIED + r'\$102\.00')
    orca.shown("the credit", "$102.00")
    if [line for line in orca.quiet(1) if "$10" in line]:
        fail("Orca was told another credit after the held 6")
    if orca.history:
        key("KP_Insert+n")
        orca.told("Orca+N, the last notification of Orca's history", 'the credit again',
                  r'^\$102\.00')
        orca.shown("the last notification of Orca's history", "$102.00")

    said = [line for line in orca.log() if BAD_CONTENT.search(line)]
    if said:
        fail(f"Orca was sent something other than text to speak: {said}")
    # Every line shown, the idle message's and those of the notifications
    # not waited for above among them, says something.
    blank = [line for line in orca.log() if (shown := BRAILLE.search(line)) and
             not shown.group(1).strip()]
    if blank:
        fail(f"Orca showed {len(blank)} blank lines in braille, the first: {blank[0]}")
    print("a purchase with the keyboard and Orca alone: ok")


def on_user_bus(command):
    """Runs `command` with a session bus found only as the user's bus: at
    $XDG_RUNTIME_DIR/bus, a runtime folder of its own. Returns its status."""
    runtime = tempfile.mkdtemp(prefix="vm-runtime-")
    socket = os.path.join(runtime, "bus")
    # What the bus starts finds it the same way.
    os.environ.pop("DBUS_SESSION_BUS_ADDRESS", None)
    os.environ["XDG_RUNTIME_DIR"] = runtime
    daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                               f"--address=unix:path={socket}"])
    try:
        wait_for("the user's bus", lambda: os.path.exists(socket))
        return subprocess.run(command).returncode
    finally:
        end(daemon)
        shutil.rmtree(runtime, ignore_errors=True)


def test():
    program = sys.argv[-1]
    wayland = "--wayland" in sys.argv
    with Session() as s:
        # What the session bus starts (the accessibility bus, the registry
        # that makes Orca's clicks and reads the keys) does so on this X server.
        subprocess.run(["dbus-update-activation-environment", f"DISPLAY={s.name}"], check=True)
        env = s.start_weston(*OUTPUT) if wayland else s.env()
        # Orca and what the bus starts know the compositor, as in a Wayland
        # desktop session (libatspi then makes Orca's clicks through the
        # compositor's remote-desktop interface, which weston lacks).
        desktop = {k: env[k] for k in ("WAYLAND_DISPLAY", "XDG_RUNTIME_DIR") if wayland}
        if desktop:
            subprocess.run(["dbus-update-activation-environment"] +
                           [f"{k}={v}" for k, v in desktop.items()], check=True)
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        app = s.start_client(program, env) if wayland else s.start_app(program, env=env)
        orca = None
        try:
            if wayland:
                wait_for("the window on weston's output", lambda: window_box(s, *OUTPUT),
                         timeout=30)
                if s.find_window() is not None:
                    fail("the program's window is on the X server, not weston's")
            orca = Orca(s.work, s.env(desktop))
            play(s, orca, None if wayland else str(app.window.id))
        except (Failure, SystemExit) as stop:
            if orca is not None and getattr(stop, "code", 1) not in (None, 0):
                # Kept where the test ran: the private directory goes with the test.
                with open("orca-debug.log", "w") as log:
                    log.write("\n".join(orca.log()))
                print(f"(Orca's debug output is in {os.path.abspath('orca-debug.log')};"
                      f" it said: {orca.spoken()})", file=sys.stderr)
            if isinstance(stop, Failure):
                fail(f"{stop} (program output: {app.output()})")
            raise
        finally:
            if orca is not None:
                end(orca.process)


if __name__ == "__main__":
    if not os.environ.get("VM_ORCA_SESSION"):
        # A session bus of its own, and settings of its own: a desktop setting
        # left on by an earlier session would turn accessibility on before
        # Orca starts.
        os.environ.update({"VM_ORCA_SESSION": "1", "GSETTINGS_BACKEND": "memory"})
        if "--user-bus" in sys.argv:
            sys.exit(on_user_bus([sys.executable] + sys.argv))
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv)
    main(test)
