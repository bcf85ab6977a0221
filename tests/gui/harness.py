# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""Shared by the real-window tests written in Python: a private X server,
the program on it, its pixels and the pointer read in-process (python3-xlib),
and input from the real pointer through XTEST, from a second X master
pointer (SecondPointer) and from a touch screen (Qt's TUIO plugin, fed over
UDP: start_app(touch=True)). Everything a Session starts it ends when the
session closes, when the test fails and when it is killed.

    with Session(screens=["2048x1536x24"]) as s:
        app = s.start_app(program, env={"QT_SCALE_FACTOR": "2"})
        app.mouse.drag(start, end)

Points are in the window's client area unless said otherwise.
"""
import atexit
import ctypes
import json
import os
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from Xlib import X, Xatom, display as xdisplay
from Xlib.ext import randr, xfixes, xtest  # noqa: F401 (registers the extensions)
from Xlib.protocol import event, rq

TITLE = "Vending Machine - Orvanel"
BARE = (556, 250)  # a point of the panel with no control on it
DESKTOP = (255, 0, 255)  # a compositor's desktop in these tests, a colour the machine never shows

_live = []  # processes still to end, for a test that is killed


def _end_all(*_):
    for process in reversed(_live):
        end(process)
    if _:
        sys.exit(1)


def end(process):
    """Ends `process` (terminated, killed after 5 s) if it still runs."""
    if process.poll() is None:
        process.send_signal(signal.SIGCONT)  # a stopped program would not end
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    if process in _live:
        _live.remove(process)


class _Group(subprocess.Popen):
    """A process in a session of its own, signalled with all it started."""

    def send_signal(self, number):
        if self.poll() is None:
            os.killpg(self.pid, number)


def start_group(args, **kwargs):
    """Starts `args` in a session of its own (Popen's other arguments as
    given); it and all it starts end with the test, as what a Session spawns."""
    process = _Group(args, start_new_session=True, **kwargs)
    _live.append(process)
    return process


atexit.register(_end_all)
# A test that CTest ends at its timeout runs no clean-up: a watchdog then
# ends what it started; one for the test, whatever of it imports this.
if not os.environ.get("VM_TEST_WATCHED"):
    _watch = subprocess.run(["bash", os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                  "..", "leftovers"), "watch"],
                            env=dict(os.environ, LC_ALL="C"), check=False, capture_output=True,
                            text=True)
    os.environ["VM_TEST_WATCHED"] = "1"
    os.environ["VM_TEST_INSTANCE"] = _watch.stdout.strip()
for _signal in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
    signal.signal(_signal, _end_all)


class Failure(Exception):
    pass


def fail(message):
    raise Failure(message)


def wait_for(what, condition, timeout=10.0, step=0.05, idle=time.sleep):
    """Polls `condition` until it returns something true, which it returns;
    `idle(step)` between looks (which may be a main loop's to run)."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            fail(f"timed out waiting for {what}")
        idle(step)


def settled(what, look, gap=0.6, timeout=10.0):
    """Waits until two looks `gap` seconds apart agree; returns the last."""
    last = None

    def same():
        nonlocal last
        before, last = last, look()
        return before is not None and before == last
    wait_for(what, same, timeout=timeout, step=gap)
    return last


_libc = ctypes.CDLL(None, use_errno=True)
PR_SET_PDEATHSIG = 1


def die_with_parent():
    """Ends this process when the one that started it ends, however that goes."""
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def whole_stacks(env):
    """`env` with the sanitizers' leak reports giving a leak's whole stack:
    a plugin the toolkit unloads before the end made what it reports."""
    asan = env.get("ASAN_OPTIONS")
    env["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "fast_unwind_on_malloc=0"
    return env


def free_port():
    """A UDP port of this machine that nothing listens on now."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def touch_env(port):
    """What makes the program's toolkit take touches from TUIO on `port`
    (tests/lsan.supp lets its touch device pass)."""
    return {"QT_QPA_GENERIC_PLUGINS": f"tuiotouch:udp={port}",
            "QT_TUIOTOUCH_DELIVER_WITHOUT_FOCUS": "1"}


def layout_boxes(layout_file, name):
    """The boxes of the controls called `name` in the layout file the build
    writes, in device-independent pixels, by index: {index: (x, y, w, h)}."""
    with open(layout_file, encoding="utf-8") as f:
        controls = json.load(f)["controls"]
    return {c.get("index", -1): (c["x"], c["y"], c["width"], c["height"])
            for c in controls if c["name"].split("(")[0] == name}


class Layout:
    """Where the layout file the build writes puts each control, in the
    window's device-independent pixels, and the window's size."""

    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            layout = json.load(f)
        self.width = layout["width"]
        self.height = layout["height"]
        self.controls = {c["name"]: c for c in layout["controls"]}

    def box(self, name):
        """(x, y, w, h) of the control `name` ("imgSlot", "cmdOrder(1)")."""
        c = self.controls[name]
        return (c["x"], c["y"], c["width"], c["height"])

    def pen(self, name):
        """The width of the control's line or outline, 0 for none."""
        return self.controls[name].get("pen", 0)

    def inside(self, name):
        """The box of an outlined control less its outline."""
        x, y, w, h = self.box(name)
        pen = self.pen(name)
        return (x + pen, y + pen, w - 2 * pen, h - 2 * pen)

    def centre(self, name):
        x, y, w, h = self.box(name)
        return (x + w // 2, y + h // 2)


_amounts = {}  # (amount, ratio, env, at) -> the display's rows showing it


def amount_rows(amount, ratio=1, env=None, at=None):
    """The display showing a credit of `amount` dollars ("2.50") at pixel
    ratio `ratio`, drawn by the machine's own window (the build's
    vending-display-shot, named by $VM_DISPLAY_SHOT): rows of (r, g, b),
    device pixels, in the money locale a Session's program has. Off any
    screen; or, with `env` (a Session's env() with the program's own
    settings), as a window of the program's on its screen, at screen point
    `at` if given: where several screens of different density change how it
    draws text, which off any screen none does."""
    key = (amount, ratio, tuple(sorted((env or {}).items())), at)
    if key not in _amounts:
        if env is None:
            env = dict(os.environ, QT_SCALE_FACTOR=str(ratio))
            env.setdefault("LC_ALL", "en_US.UTF-8")
        env = dict(env, ASAN_OPTIONS="detect_leaks=0")
        where = [str(n) for n in at] if at else []
        run = subprocess.run([os.environ["VM_DISPLAY_SHOT"], amount, *where], env=env,
                             capture_output=True, check=False)
        if run.returncode != 0:
            fail(f"no picture of the display showing {amount}: " + run.stderr.decode())
        magic, size, depth, pixels = run.stdout.split(b"\n", 3)
        width, height = map(int, size.split())
        if magic != b"P6" or depth != b"255" or not width or \
                len(pixels) != width * height * 3:
            fail(f"the picture of the display showing {amount} is no P6 picture")
        _amounts[key] = [[tuple(pixels[3 * (y * width + x):3 * (y * width + x) + 3])
                          for x in range(width)] for y in range(height)]
    return _amounts[key]


def shows_amount(rows, amount, ratio=1, env=None, at=None):
    """Whether `rows` (the display's box on the screen, device pixels, rows of
    (r, g, b)) are the display showing a credit of `amount` ("2.50") at
    `ratio`, pixel for pixel (amount_rows() draws it, as `env` and `at`
    say): any other text, or the same one moved, is not."""
    return rows == amount_rows(amount, ratio, env, at)


def window_box(session, width, height):
    """The box (left, top, right, bottom) of what is not the DESKTOP on the
    screen's top-left `width` x `height`, in rows and columns of more than a
    pointer's worth of it; None while nothing is."""
    rows = session.grab(0, 0, width, height)
    columns = [0] * width
    lines = [0] * height
    for y, row in enumerate(rows):
        for x, pixel in enumerate(row):
            if pixel != DESKTOP:
                columns[x] += 1
                lines[y] += 1
    xs = [x for x, n in enumerate(columns) if n > 40]
    ys = [y for y, n in enumerate(lines) if n > 40]
    if not xs or not ys:
        return None
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


# The colours the window is drawn in, with some slack.
COLOURS = {
    "white": lambda r, g, b: r > 240 and g > 240 and b > 240,
    "black": lambda r, g, b: r < 20 and g < 20 and b < 20,
    "grey": lambda r, g, b: 110 < r < 150 and 110 < g < 150 and 110 < b < 150,
    "green": lambda r, g, b: g > 150 and r < 80 and b < 80,
    "red": lambda r, g, b: r > 150 and g < 90 and b < 90,
}


def is_colour(rgb, name):
    return COLOURS[name](*rgb)


class Shot:
    """The window's client area as it was on the screen, read in-process."""

    def __init__(self, rows):
        self.rows = rows

    def pixel(self, x, y):
        return self.rows[y][x]

    def box(self, box):
        """The rows of window box (x, y, w, h)."""
        x, y, w, h = box
        return [row[x:x + w] for row in self.rows[y:y + h]]

    def shows_amount(self, display, amount):
        """Whether the display at window box `display` shows a credit of
        `amount` ("2.50"), at pixel ratio 1."""
        return shows_amount(self.box(display), amount)

    def count(self, box, name):
        """How many pixels of window box (x, y, w, h) are of colour `name`."""
        x, y, w, h = box
        test = COLOURS[name]
        return sum(1 for row in self.rows[y:y + h] for rgb in row[x:x + w] if test(*rgb))

    def save(self, path):
        """Writes the shot as a PNG, for a person to look at."""
        height, width = len(self.rows), len(self.rows[0])
        raw = b"".join(b"\0" + bytes(v for rgb in row for v in rgb) for row in self.rows)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" +
                      chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                      chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


class _SetMonitor(rq.Request):
    # RandR 1.5 SetMonitor, its monitor written out: python3-xlib's own
    # request cannot pack one.
    _request = rq.Struct(
        rq.Card8("opcode"), rq.Opcode(43), rq.RequestLength(), rq.Window("window"),
        rq.Card32("name"), rq.Bool("primary"), rq.Bool("automatic"), rq.LengthOf("outputs", 2),
        rq.Int16("x"), rq.Int16("y"), rq.Card16("width"), rq.Card16("height"),
        rq.Card32("mm_width"), rq.Card32("mm_height"), rq.List("outputs", rq.Card32Obj))


class App:
    def __init__(self, session, process, window, log, touch_port=None):
        self.session = session
        self.process = process
        self.window = window
        self.log = log
        self.mouse = Mouse(self)
        self.touch = Touch(self, touch_port) if touch_port else None

    stopped = False  # by Session.start_stopped_at_map

    def running(self):
        return self.process.poll() is None

    def resume(self):
        """Lets a program stopped at its map go on."""
        os.kill(self.process.pid, signal.SIGCONT)
        self.stopped = False

    def geometry(self):
        """The client area on the screen: (x, y, width, height), device pixels."""
        d = self.session.display
        g = self.window.get_geometry()
        at = self.window.translate_coords(d.screen().root, 0, 0)
        return (-at.x, -at.y, g.width, g.height)

    def output(self):
        with open(self.log, encoding="utf-8", errors="replace") as f:
            return f.read()

    def end(self):
        end(self.process)

    def shot(self):
        """The client area as it is on the screen now."""
        return Shot(self.session.grab(*self.geometry()))

    def look(self, box):
        """The pixels of window box (x, y, w, h) as they are now, as bytes to
        compare with another look."""
        x, y = self.point(*box[:2])
        d = self.session.display
        d.sync()
        return bytes(d.screen().root.get_image(x, y, box[2], box[3], X.ZPixmap,
                                               0xffffffff).data)

    def steady(self, box, gap=0.6, timeout=10.0):
        """Waits until two looks at window box `gap` seconds apart agree."""
        return settled(f"box {box} to settle", lambda: self.look(box), gap, timeout)

    def handled(self, timeout=10.0):
        """Waits until the program has taken in, in order, what the X server
        sent it so far: its answer to a window manager's ping (_NET_WM_PING),
        which it gives from the queue those events are in. A touch sent
        before (over UDP) waits for it in the same turn of its event loop,
        and what is sent after comes in a later one."""
        d = xdisplay.Display(self.session.name)  # its own queue, for the answer alone
        try:
            root = d.screen().root
            root.change_attributes(event_mask=X.StructureNotifyMask)
            protocols, ping = d.intern_atom("WM_PROTOCOLS"), d.intern_atom("_NET_WM_PING")
            window = d.create_resource_object("window", self.window.id)
            window.send_event(event.ClientMessage(
                window=window, client_type=protocols,
                data=(32, [ping, X.CurrentTime, window.id, 0, 0])), event_mask=X.NoEventMask)
            d.flush()

            def answered():
                if not self.running():
                    fail("the program ended: " + self.output())
                while d.pending_events():
                    e = d.next_event()
                    if e.type == X.ClientMessage and e.client_type == protocols and \
                            list(e.data[1][:3]) == [ping, X.CurrentTime, window.id]:
                        return True
                return False
            wait_for("the program to answer a ping", answered, timeout, step=0.005)
        finally:
            d.close()

    def point(self, x, y):
        """Window point (x, y) on the screen."""
        left, top, _, _ = self.geometry()
        return (left + x, top + y)

    def drag(self, start, end, steps=20):
        """Presses the left button at window point `start`, moves to `end`
        in `steps` steps and lets go there."""
        self.mouse.drag(start, end, steps)

    def click(self, x, y, button=1):
        self.mouse.click((x, y), button)

    def focus(self):
        """Gives the window the keyboard, as a window manager does when it
        activates it: keys sent from now on reach it."""
        self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.session.display.sync()

    def close(self):
        """Asks the window to close as a window manager's close box does,
        with a WM_DELETE_WINDOW message."""
        d = self.session.display
        message = event.ClientMessage(
            window=self.window, client_type=d.intern_atom("WM_PROTOCOLS"),
            data=(32, [d.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        self.window.send_event(message, event_mask=X.NoEventMask)
        d.flush()

    def exit_status(self, timeout=20):
        """Waits for the program to end; its exit status."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            fail("the program did not end: " + self.output())

    def move_to(self, x, y):
        """Moves the window, as a window manager would at the user's say."""
        self.window.configure(x=x, y=y)
        self.session.display.sync()


def _steps(start, end, steps):
    """The points of a straight way from `start` to `end` in `steps` steps."""
    return [(start[0] + (end[0] - start[0]) * i // steps,
             start[1] + (end[1] - start[1]) * i // steps) for i in range(1, steps + 1)]


class _Pointer:
    """What a pointer does, given how it moves and presses: at window points
    of `window` (an App, or what has its point())."""

    def click(self, point, button=1):
        self.move(point)
        self.down(button)
        self.up(button)

    def drag(self, start, end, steps=10, release=True):
        """Presses the left button at `start`, moves to `end` in `steps`
        steps and, with `release`, lets go there."""
        self.move(start)
        self.down()
        for point in _steps(start, end, steps):
            self.move(point)
        if release:
            self.up()


class Mouse(_Pointer):
    """The X server's first pointer, through XTEST."""

    def __init__(self, window):
        self.window = window

    def move(self, point):
        self.window.session.move(*self.window.point(*point))

    def down(self, button=1):
        self.window.session.button(True, button)

    def up(self, button=1):
        self.window.session.button(False, button)


class _XIAddMasterInfo(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("name", ctypes.c_char_p),
                ("send_core", ctypes.c_int), ("enable", ctypes.c_int)]


class _XIDeviceInfo(ctypes.Structure):
    _fields_ = [("deviceid", ctypes.c_int), ("name", ctypes.c_char_p), ("use", ctypes.c_int),
                ("attachment", ctypes.c_int), ("enabled", ctypes.c_int),
                ("num_classes", ctypes.c_int), ("classes", ctypes.c_void_p)]


class SecondPointer(_Pointer):
    """A second X master pointer on X server `display` (":1"), made through
    the XInput 2 API (or, without create, one made before), and driven
    through the XTest device the server gives it. It outlives this
    connection. Its points are those of `window`, which may be given later."""

    def __init__(self, display, window=None, name=b"second", create=True):
        self.window = window
        x11 = ctypes.CDLL("libX11.so.6")
        xi = ctypes.CDLL("libXi.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11, self.xi = x11, xi
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        xi.XIChangeHierarchy.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int]
        xi.XIQueryDevice.restype = ctypes.POINTER(_XIDeviceInfo)
        xi.XIQueryDevice.argtypes = [ctypes.c_void_p, ctypes.c_int,
                                     ctypes.POINTER(ctypes.c_int)]
        xi.XIFreeDeviceInfo.argtypes = [ctypes.c_void_p]
        xi.XIWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_ulong,
                                     ctypes.c_ulong, ctypes.c_double, ctypes.c_double,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_double,
                                     ctypes.c_double]
        xi.XOpenDevice.restype = ctypes.c_void_p
        xi.XOpenDevice.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        xi.XCloseDevice.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.xtst.XTestFakeDeviceButtonEvent.argtypes = [
            ctypes.c_void_p, ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
            ctypes.POINTER(ctypes.c_int), ctypes.c_int, ctypes.c_ulong]
        # Xlib's own handler would end the whole test at an error.
        handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self._errors = []
        self._on_error = handler(lambda dpy, error: self._errors.append(error) or 0)
        x11.XSetErrorHandler.argtypes = [handler]
        x11.XSetErrorHandler(self._on_error)
        self.dpy = x11.XOpenDisplay(display.encode())
        if not self.dpy:
            fail("cannot open the display for the second pointer")
        if create:
            add = _XIAddMasterInfo(1, name, 1, 1)  # XIAddMaster
            if xi.XIChangeHierarchy(self.dpy, ctypes.byref(add), 1) != 0:
                fail("XIChangeHierarchy failed")
            x11.XSync(self.dpy, 0)
        if self._errors:
            fail("the X server refused the second master pointer")
        self.master = self._device(name + b" pointer", 1)  # XIMasterPointer
        self.slave = self._device(name + b" XTEST pointer", 3)  # XISlavePointer
        if self.master is None or self.slave is None:
            fail("the second master pointer did not appear")
        self.device = xi.XOpenDevice(self.dpy, self.slave)
        if not self.device:
            fail("cannot open the second pointer's XTest device")
        self.root = x11.XDefaultRootWindow(self.dpy)

    def _device(self, name, use):
        count = ctypes.c_int()
        devices = self.xi.XIQueryDevice(self.dpy, 0, ctypes.byref(count))  # XIAllDevices
        found = None
        for i in range(count.value):
            if devices[i].name == name and devices[i].use == use:
                found = devices[i].deviceid
        self.xi.XIFreeDeviceInfo(devices)
        return found

    def move(self, point):
        x, y = self.window.point(*point)
        self.xi.XIWarpPointer(self.dpy, self.master, 0, self.root, 0, 0, 0, 0, x, y)
        self.x11.XSync(self.dpy, 0)

    def _button(self, button, press):
        self.xtst.XTestFakeDeviceButtonEvent(self.dpy, self.device, button, press, None, 0, 0)
        self.x11.XSync(self.dpy, 0)

    def down(self, button=1):
        self._button(button, 1)

    def up(self, button=1):
        self._button(button, 0)

    def close(self):
        if self.dpy:
            self.xi.XCloseDevice(self.dpy, self.device)
            self.x11.XCloseDisplay(self.dpy)
            self.dpy = None


def _osc_string(text):
    data = text.encode() + b"\0"
    return data + b"\0" * (-len(data) % 4)


def _osc_message(address, *args):
    tags = ","
    payload = b""
    for arg in args:
        if isinstance(arg, str):
            tags += "s"
            payload += _osc_string(arg)
        elif isinstance(arg, int):
            tags += "i"
            payload += struct.pack(">i", arg)
        else:
            tags += "f"
            payload += struct.pack(">f", arg)
    return _osc_string(address) + _osc_string(tags) + payload


class Touch:
    """A touch screen: TUIO cursor bundles to the program's TUIO plugin on
    UDP `port`. Qt maps a cursor's normalised position onto the window
    (`window`: an App, or what has its geometry()), and turns an untaken
    touch into the mouse events a widget sees."""

    def __init__(self, window, port):
        self.window = window
        self.port = port
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.frame = 0
        self.fingers = {}  # id -> window point
        self.size = None

    def _send(self):
        if self.size is None:
            self.size = self.window.geometry()[2:]
        self.frame += 1
        messages = [_osc_message("/tuio/2Dcur", "source", "vending-test"),
                    _osc_message("/tuio/2Dcur", "alive", *sorted(self.fingers))]
        for finger, (x, y) in sorted(self.fingers.items()):
            messages.append(_osc_message("/tuio/2Dcur", "set", finger,
                                         (x + 0.5) / self.size[0], (y + 0.5) / self.size[1],
                                         0.0, 0.0, 0.0))
        messages.append(_osc_message("/tuio/2Dcur", "fseq", self.frame))
        bundle = _osc_string("#bundle") + struct.pack(">II", 0, 1)
        for message in messages:
            bundle += struct.pack(">i", len(message)) + message
        self.socket.sendto(bundle, ("127.0.0.1", self.port))
        time.sleep(0.02)  # one bundle at a time, in order

    def down(self, point, finger=1):
        self.fingers[finger] = point
        self._send()

    def move(self, point, finger=1):
        self.fingers[finger] = point
        self._send()

    def up(self, finger=1):
        self.fingers.pop(finger, None)
        self._send()

    def drag(self, start, end, steps=10, finger=1, release=True):
        self.down(start, finger)
        for point in _steps(start, end, steps):
            self.move(point, finger)
        if release:
            self.up(finger)


class Session:
    """A private X server with the given screens (Xinerama when more than
    one) and, optionally, X resources such as {"Xft.dpi": "120"}."""

    def __init__(self, screens=("1024x768x24",), resources=None):
        self.work = tempfile.mkdtemp(prefix="vm-gui-")
        read, write = os.pipe()
        # -noreset: the server of a test that is ending gives its display up
        # before it removes its socket file, so the file it removes can be
        # that of a server that has just taken the display; an X server
        # resets whenever its last client leaves, makes a lost socket file
        # again as it does, and connections arriving then are dropped or
        # never answered.
        args = ["Xvfb", "-displayfd", str(write), "-nolisten", "tcp", "-noreset"]
        for i, screen in enumerate(screens):
            args += ["-screen", str(i), screen]
        if len(screens) > 1:
            args.append("+xinerama")
        self.xvfb = self.spawn(args, "xvfb.log", pass_fds=(write,))
        os.close(write)
        number = b""
        deadline = time.monotonic() + 10
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        if not number.strip():
            fail("Xvfb did not start: " + open(self.path("xvfb.log")).read())
        self.name = ":" + number.decode().strip()
        self.display = xdisplay.Display(self.name)
        self.display.xfixes_query_version()
        self.set_resources(resources or {})

    def set_resources(self, resources):
        """The X resources a program started from now on reads."""
        root = self.display.screen().root
        atom = self.display.get_atom("RESOURCE_MANAGER")
        if resources:
            text = "".join(f"{k}:\t{v}\n" for k, v in resources.items())
            root.change_property(atom, Xatom.STRING, 8, text.encode())
        else:
            root.delete_property(atom)
        self.display.sync()

    def settle(self, x, y, w, h, timeout=10.0):
        """Waits until two grabs of the screen box a little apart agree."""
        root = self.display.screen().root
        settled("the screen to settle",
                lambda: root.get_image(x, y, w, h, X.ZPixmap, 0xffffffff).data, 0.2, timeout)

    def set_monitors(self, boxes):
        """Splits the screen into RandR monitors VM-0, VM-1, ... at `boxes`
        ((x, y, w, h), the first the primary one), which the toolkit takes
        for screens of their own. They last while the session does."""
        d = self.display
        root = d.screen().root
        outputs = list(root.xrandr_get_screen_resources().outputs)
        for i, (x, y, w, h) in enumerate(boxes):
            _SetMonitor(display=d.display, opcode=d.display.get_extension_major(randr.extname),
                        window=root, name=d.get_atom(f"VM-{i}"), primary=i == 0,
                        automatic=False, x=x, y=y, width=w, height=h, mm_width=w * 254 // 960,
                        mm_height=h * 254 // 960, outputs=outputs[:1] if i == 0 else [])
        d.sync()

    def path(self, name):
        return os.path.join(self.work, name)

    def spawn(self, args, log, env=None, **kwargs):
        with open(self.path(log), "wb") as out:
            process = subprocess.Popen(args, stdout=out, stderr=subprocess.STDOUT, env=env,
                                       **kwargs)
        _live.append(process)
        return process

    def env(self, extra=None):
        env = dict(os.environ)
        for key in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
                    "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR"):
            env.pop(key, None)
        env["DISPLAY"] = self.name
        env.setdefault("LC_ALL", "en_US.UTF-8")
        env.update(extra or {})
        return env

    def find_window(self, title=TITLE):
        """A mapped top-level window whose name is `title`, or None."""
        def walk(window):
            try:
                tree = window.query_tree()
            except Exception:
                return None
            for child in tree.children:
                try:
                    if (child.get_wm_name() == title and
                            child.get_attributes().map_state == X.IsViewable):
                        return child
                except Exception:
                    continue
                found = walk(child)
                if found:
                    return found
            return None
        return walk(self.display.screen().root)

    def start_app(self, program, env=None, log="app.log", touch=None):
        """The program on the X server; waits for its window. With `touch`
        (True for a free port, or the port) its toolkit takes touches over
        TUIO, which app.touch sends."""
        env = self.env(env)
        if touch:
            touch = free_port() if touch is True else touch
            whole_stacks(env).update(touch_env(touch))
        process = self.spawn([program], log, env=env)
        app = App(self, process, None, self.path(log), touch)

        def window():
            if not app.running():
                fail("the program ended: " + app.output())
            return self.find_window()
        app.window = wait_for("the window", window, timeout=30)
        return app

    def start_stopped_at_map(self, program, env=None, log="app.log"):
        """The program on the X server, stopped (SIGSTOP) the moment it asks
        for its window to be mapped, and the window then mapped: whatever is
        sent before app.resume() waits in its queue behind the map, before
        its first frame. The session stands in for a window manager until
        then, carrying out the program's requests as asked."""
        d = self.display
        root = d.screen().root
        root.change_attributes(event_mask=X.SubstructureRedirectMask)
        d.sync()
        process = self.spawn([program], log, env=self.env(env))
        app = App(self, process, None, self.path(log))
        deadline = time.monotonic() + 30
        try:
            while app.window is None:
                if not app.running():
                    fail("the program ended: " + app.output())
                if time.monotonic() > deadline:
                    fail("timed out waiting for the window's map request")
                if not d.pending_events():
                    time.sleep(0.005)
                    continue
                e = d.next_event()
                if e.type == X.ConfigureRequest:
                    e.window.configure(x=e.x, y=e.y, width=e.width, height=e.height,
                                       border_width=e.border_width)
                elif e.type == X.MapRequest and e.window.get_wm_name() == TITLE:
                    os.kill(process.pid, signal.SIGSTOP)
                    app.stopped = True
                    e.window.map()
                    app.window = e.window
                elif e.type == X.MapRequest:
                    e.window.map()
        finally:
            root.change_attributes(event_mask=X.NoEventMask)
            d.sync()
        wait_for("the window to be mapped",
                 lambda: app.window.get_attributes().map_state == X.IsViewable)
        return app

    def start_window_manager(self, args):
        """A window manager (`args`, e.g. ["openbox"]) on the X server, once it
        has said on the root window that it manages it."""
        env = self.env({"HOME": self.work})
        self.window_manager = self.spawn(args, "window-manager.log", env=env)
        root = self.display.screen().root
        check = self.display.intern_atom("_NET_SUPPORTING_WM_CHECK")

        def managed():
            if self.window_manager.poll() is not None:
                fail(f"{args[0]} ended: " + open(self.path("window-manager.log")).read())
            return root.get_full_property(check, 0)
        wait_for(f"{args[0]} to manage the screen", managed, timeout=15)
        # It says so before its start is over, and a window mapped in the
        # meantime may stay unframed for good: it serves once a window of the
        # test's, made anew each time, is framed.
        d = self.display

        def frames():
            probe = root.create_window(0, 0, 10, 10, 0, d.screen().root_depth)
            probe.map()
            d.sync()
            deadline = time.monotonic() + 0.5
            while time.monotonic() < deadline:
                if probe.query_tree().parent.id != root.id:
                    break
                time.sleep(0.02)
            framed = probe.query_tree().parent.id != root.id
            probe.destroy()
            d.sync()
            return framed
        wait_for(f"{args[0]} to frame a window", frames, timeout=20, step=0)

    def start_weston(self, width, height, scale=1, settings=()):
        """A weston compositor nested in the X server, its output `width` x
        `height` logical pixels at `scale`, at the screen's top-left corner;
        its shell settings ("key=value") added to the defaults. Returns the
        environment a Wayland client of it runs with."""
        runtime = self.path("runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        socket = f"vending-test-{os.getpid()}"
        with open(self.path("weston.ini"), "w") as ini:
            ini.write("[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\n")
            ini.write("background-color=0xffff00ff\nanimation=none\nclose-animation=none\n")
            ini.write("startup-animation=none\nfocus-animation=none\n")
            ini.write("".join(f"{line}\n" for line in settings))
        env = self.env({"XDG_RUNTIME_DIR": runtime})
        self.weston = self.spawn(
            ["weston", "--backend=x11-backend.so", "--use-pixman", f"--width={width}",
             f"--height={height}", f"--scale={scale}", f"--socket={socket}",
             f"--config={self.path('weston.ini')}", "--idle-time=0"], "weston.log", env=env)
        wait_for("weston's socket", lambda: os.path.exists(os.path.join(runtime, socket)),
                 timeout=15)
        # Weston hands the keyboard on only while its X window has the X
        # focus, and a focus change once a client has the keyboard can take
        # it away for good: weston 10 loses a FocusIn read without the
        # KeymapNotify behind it, and the next FocusOut cancels what it
        # would have given back. So the X focus is weston's before any
        # client starts, and stays there.
        window = wait_for("weston's window", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--class", "Weston Compositor"],
            env=self.env(), capture_output=True, text=True).stdout.split(), timeout=15)[0]
        focus = self.display.create_resource_object("window", int(window))
        focus.set_input_focus(X.RevertToParent, X.CurrentTime)
        wait_for("weston's window to have the X focus",
                 lambda: self.display.get_input_focus().focus == focus)
        env.pop("DISPLAY")
        env.update({"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": socket})
        return env

    def start_sway(self, settings=()):
        """A sway compositor nested in the X server, its one output the
        whole screen, its desktop magenta. Returns the environment a Wayland
        client of it runs with. Sway will not run as root: there it runs as
        nobody, in a runtime folder of nobody's."""
        runtime = self.path("sway-runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        config = self.path("sway.config")
        with open(config, "w") as out:
            out.write("output * bg #ff00ff solid_color\n")
            out.write("".join(f"{line}\n" for line in settings))
        args = ["sway", "-c", config]
        if os.getuid() == 0:
            os.chown(runtime, 65534, 65534)
            os.chmod(self.work, 0o755)
            args = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] + args
        env = self.env({"XDG_RUNTIME_DIR": runtime, "WLR_BACKENDS": "x11",
                        "WLR_RENDERER": "pixman", "HOME": self.work})
        self.sway = self.spawn(args, "sway.log", env=env)

        def socket():
            names = [n for n in os.listdir(runtime) if n.startswith("wayland-") and
                     not n.endswith(".lock")]
            return names[0] if names else None
        name = wait_for("sway's socket", socket, timeout=15)
        env.pop("DISPLAY")
        env.update({"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": name})
        return env

    def start_client(self, program, env, log="app.log"):
        """The program as a client of a compositor, which has no X window."""
        return App(self, self.spawn([program], log, env=env), None, self.path(log))

    def grab(self, x, y, w, h):
        """Device pixels of the screen box as rows of (r, g, b)."""
        image = self.display.screen().root.get_image(x, y, w, h, X.ZPixmap, 0xffffffff)
        data = image.data
        stride = len(data) // h
        return [[(data[r * stride + 4 * c + 2], data[r * stride + 4 * c + 1],
                  data[r * stride + 4 * c]) for c in range(w)] for r in range(h)]

    def pointer_image(self):
        """The pointer's image: (width, height, hot x, hot y, ARGB pixels)."""
        c = self.display.xfixes_get_cursor_image(self.display.screen().root)
        return (c.width, c.height, c.xhot, c.yhot, list(c.cursor_image))

    def move(self, x, y):
        xtest.fake_input(self.display, X.MotionNotify, x=int(x), y=int(y))
        self.display.sync()

    def button(self, down, number=1):
        xtest.fake_input(self.display, X.ButtonPress if down else X.ButtonRelease, number)
        self.display.sync()

    def key(self, keysym_name, down):
        from Xlib import XK
        code = self.display.keysym_to_keycode(XK.string_to_keysym(keysym_name))
        xtest.fake_input(self.display, X.KeyPress if down else X.KeyRelease, code)
        self.display.sync()

    def close(self):
        try:
            self.display.close()
        except Exception:
            pass
        _end_all()
        subprocess.run(["rm", "-rf", self.work], check=False)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


def main(test):
    """Runs `test()`; a Failure is one line and status 1."""
    try:
        test()
    except Failure as failure:
        print("FAIL:", failure, file=sys.stderr)
        _end_all()
        sys.exit(1)
    finally:
        _end_all()
