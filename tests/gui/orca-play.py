# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""Plays the vending machine with the keyboard and the Orca screen reader
alone, and checks what Orca says.

Usage: orca-play.py WORK_DIR WINDOW_ID. The program's window is up on
$DISPLAY, on a private session bus, and Orca is not yet running: it starts
here, after the window, as a user may start it, and the accessibility bus
with it. Orca
speaks into its debug file (no speech server); the lines it would have said
are read from there as they come. Exits non-zero on the first thing a blind
user would miss; Orca is ended whatever happens.
"""
import json
import os
import pty
import re
import signal
import subprocess
import sys
import threading
import time
import tty

WORK, WINDOW = sys.argv[1], sys.argv[2]
IDLE = "Vending Machine - Insert Money"
# What Orca says, then maybe the voice and its settings ("{...}").
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)?(?:\{.*\})?$")


def fail(message):
    raise SystemExit("FAIL: " + message)


class Orca:
    """Orca, with settings of its own and no speech server, in a process
    namespace of its own: Orca refuses to start beside another Orca of the
    same user, and other tests or the user may be running one."""

    def __init__(self):
        home = os.path.join(WORK, "orca-home")
        prefs = os.path.join(home, ".local", "share", "orca")
        os.makedirs(prefs, exist_ok=True)
        general = {"speechServerFactory": "", "enableSpeech": True}
        with open(os.path.join(prefs, "user-settings.conf"), "w") as settings:
            json.dump({"general": general, "keybindings": {}, "pronunciations": {},
                       "profiles": {"default": dict(general, profile=["Default", "default"])}},
                      settings)
        env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"))
        # The debug file is a terminal, so that Orca writes it line by line.
        master, terminal = pty.openpty()
        tty.setraw(terminal)
        self.lines = []
        self.lock = threading.Lock()
        self.process = subprocess.Popen(
            ["unshare", "--map-current-user", "--pid", "--mount-proc", "--kill-child",
             "orca", "--user-prefs", prefs, "--debug-file", "/dev/stdout"],
            stdin=subprocess.DEVNULL, stdout=terminal, stderr=subprocess.STDOUT, env=env,
            start_new_session=True)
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

    def spoken(self):
        return [m.group(1) for m in map(SPEECH.search, self.log()) if m]

    def stop(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()


orca = None
heard = 0  # how much of what Orca said the test has gone through


def hear(what, pattern, seconds=10):
    """Waits until Orca says something matching `pattern` (a regular
    expression), after all that was heard before; returns the line."""
    global heard
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        spoken = orca.spoken()
        for i in range(heard, len(spoken)):
            if re.search(pattern, spoken[i]):
                heard = i + 1
                return spoken[i]
        if orca.process.poll() is not None:
            fail(f"Orca ended while waiting for {what}")
        time.sleep(0.05)
    fail(f"Orca did not say {what} ({pattern!r}); it said: {orca.spoken()[heard:]}")


def told(step, what, pattern, seconds=10):
    """`hear`, and prints what was heard after `step`."""
    print(f"{step}: {hear(what, pattern, seconds)!r}")


def quiet(seconds):
    """Lets Orca speak for `seconds`; returns what it said, all of it heard."""
    global heard
    time.sleep(seconds)
    spoken = orca.spoken()
    said, heard = spoken[heard:], len(spoken)
    return said


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "60", *keys], check=True)


def status_bar():
    """Orca's command that reads the window's status bar: Orca+KP_Enter twice."""
    key("KP_Insert+KP_Enter", "KP_Insert+KP_Enter")


def main():
    global orca
    orca = Orca()
    hear("that it is on", r"^Screen reader on\.$", 20)
    subprocess.run(["xdotool", "windowfocus", "--sync", WINDOW], check=True)
    focus = hear("the window and its focused selection", r"Cola, \$1\.80", 10)
    print(f"Orca started after the window, and on the window says: {focus!r}")

    status_bar()
    told("status bar command", 'the display', re.escape(IDLE))

    key("6")
    told("6 (2 dollar)", 'the credit', r'\$2\.00')
    key("Tab")
    told("Tab", 'the next selection', r'Lemon, \$2\.00')
    key("KP_Divide")
    price = hear("the price of the sale", r"\$2\.00")
    change = hear("the change", r"Change.*\$0\.00")
    print(f"Orca's click (KP_Divide): {price!r}, then {change!r}")

    key("3", "1")  # 20 cent, 5 cent
    told("3, 1", 'the credit', r'\$0\.25')
    key("shift+Tab", "shift+Tab")  # Cola, then round to Money Back
    hear("Money Back", r"Money Back")
    key("space")
    told("Money Back", 'the refund', r'Change.*\$0\.25')
    key("shift+Tab")
    told("Shift+Tab to the change box", 'the whole change', r'^\$0\.25 selected')
    key("Home")  # Orca asks for the word and the line at the caret
    print(f"Home: {quiet(1.5)!r}")
    key("4")  # 50 cent: the program still runs, and its display still changes
    told("4 (50 cent)", 'the credit', r'\$0\.50')
    status_bar()
    told("status bar command", 'the display', r'\$0\.50')
    key("Tab")
    hear("Money Back", r"Money Back")
    key("space")
    hear("the refund", r"Change.*\$0\.50")

    # Lemon's nine other cans ($2.00 each); the next press is told it is
    # sold out.
    key("Tab")
    hear("Cola", r"Cola")
    key("Tab")
    hear("Lemon", r"Lemon")
    for sale in range(1, 10):
        key("6")
        hear(f"credit {sale}", r"\$2\.00")
        key("KP_Divide")
        hear(f"sale {sale}", r"Change.*\$0\.00")
    key("KP_Divide")
    told("Lemon again", 'that it is sold out', r'Out of order')

    said = [line for line in orca.log() if "bad content sent to speak" in line]
    if said:
        fail(f"Orca was sent something other than text to speak: {said}")
    print("a purchase with the keyboard and Orca alone: ok")


# A test stopped for taking too long still ends Orca, in `finally`.
for stop in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
    signal.signal(stop, lambda number, _: sys.exit(f"FAIL: stopped by signal {number}"))
try:
    main()
except SystemExit as end:
    if end.code not in (None, 0) and orca is not None:
        # Kept where the test ran: the private directory goes with the test.
        with open("orca-debug.log", "w") as log:
            log.write("\n".join(orca.log()))
        print(f"(Orca's debug output is in {os.path.abspath('orca-debug.log')};"
              f" it said: {orca.spoken()})", file=sys.stderr)
    raise
finally:
    if orca is not None:
        orca.stop()
