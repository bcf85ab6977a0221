# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""Real-window tests in one process: a private X server, the program on it,
input from the core pointer, a second X master pointer and a touch screen
(Qt's TUIO plugin over UDP), and the window's pixels read in-process.

Use it as a context manager; it ends every process it started, whatever
happens (success, failure, a timeout, a signal):

    with Session(program) as s:
        s.start_app()
        s.mouse.drag((509, 357), (388, 84))
        s.wait_for(lambda: s.box(*DISPLAY) != before, "the display to change")

Points are in the window's client area unless said otherwise. Needs Debian's
python3 with python3-xlib, Xvfb, libXi and libXtst, and VM_LAYOUT_FILE.
"""
import ctypes
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay
from Xlib.ext import xtest

from harness import Layout

TITLE = "Vending Machine - Orvanel"
# Where the controls lie: the layout file the build writes, named by
# VM_LAYOUT_FILE.
LAYOUT = Layout(os.environ["VM_LAYOUT_FILE"])
DISPLAY_BOX = LAYOUT.box("lblDisplay")
CHANGE_BOX = LAYOUT.box("txtChange")
BARE = (556, 250)  # a point of the panel with no control on it
SLOT = LAYOUT.centre("imgSlot")
MONEY_BACK = LAYOUT.centre("cmdMoneyBack")
COIN = {value: LAYOUT.centre("img" + value) for value in ("5c", "10c", "20c", "50c", "1d", "2d")}


def selection_middle(index):
    return LAYOUT.centre(f"cmdOrder({index})")


def selection_box(index):
    return LAYOUT.box(f"cmdOrder({index})")


class Failure(Exception):
    pass


_libc = ctypes.CDLL(None, use_errno=True)
PR_SET_PDEATHSIG = 1


def die_with_parent():
    """In a child before it runs: it ends when the test ends, however that goes."""
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


class Session:
    def __init__(self, program, screen="1024x768x24"):
        self.program = program
        self.screen = screen
        self.work = tempfile.mkdtemp(prefix="vending-test-")
        self.processes = []
        self.xdisplay = None
        self.app = None
        self.window = None
        self.origin = (0, 0)
        self.touch_port = None

    # --- processes -----------------------------------------------------
    def __enter__(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(sig, self._on_signal)
        self._start_x()
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _on_signal(self, signum, frame):
        self.close()
        sys.exit(128 + signum)

    def close(self):
        if self.xdisplay is not None:
            try:
                self.xdisplay.close()
            except Exception:
                pass
            self.xdisplay = None
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes = []
        shutil.rmtree(self.work, ignore_errors=True)

    def _spawn(self, argv, env=None, **kwargs):
        process = subprocess.Popen(argv, env=env, preexec_fn=die_with_parent, **kwargs)
        self.processes.append(process)
        return process

    def _start_x(self):
        read, write = os.pipe()
        log = open(os.path.join(self.work, "xvfb.log"), "w")
        # -noreset: see Session in harness.py.
        self._spawn(["Xvfb", "-displayfd", str(write), "-screen", "0", self.screen,
                     "-nolisten", "tcp", "-noreset"], stdout=log, stderr=log, pass_fds=(write,))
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
            raise Failure("Xvfb did not start")
        os.environ["DISPLAY"] = ":" + number.decode().strip()
        self.xdisplay = xdisplay.Display()
        self.root = self.xdisplay.screen().root
        self.xdisplay.xfixes_query_version()  # before any other XFixes request
        self.mouse = CorePointer(self)

    def start_app(self, env=None, touch=False):
        """Runs the program (en_US money unless env says otherwise) and waits
        for its window; with touch, Qt's TUIO plugin listens on a free port."""
        environment = dict(os.environ)
        environment.setdefault("LC_ALL", "en_US.UTF-8")
        environment.update(env or {})
        if touch:
            probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            probe.bind(("127.0.0.1", 0))
            self.touch_port = probe.getsockname()[1]
            probe.close()
            environment["QT_QPA_GENERIC_PLUGINS"] = "tuiotouch:udp=%d" % self.touch_port
            environment["QT_TUIOTOUCH_DELIVER_WITHOUT_FOCUS"] = "1"
            # Under the sanitizers, a leak's whole stack: the plugin keeps its
            # touch device to the end, and is unloaded before the leak check.
            if "ASAN_OPTIONS" in environment:
                environment["ASAN_OPTIONS"] += ":fast_unwind_on_malloc=0"
        self.app_log = open(os.path.join(self.work, "app.log"), "w+")
        self.app = self._spawn([self.program], env=environment, stdout=self.app_log,
                               stderr=subprocess.STDOUT)
        self.window = self.wait_for(self._find_window, "the window to appear", 20)
        self.wait_for(self._mapped, "the window to be mapped", 10)
        geometry = self.window.get_geometry()
        at = self.window.translate_coords(self.root, 0, 0)
        self.origin = (-at.x, -at.y)
        self.size = (geometry.width, geometry.height)
        if touch:
            self.touch = Touch(self)
        time.sleep(0.3)  # the rest of the first frame's work

    def _find_window(self):
        def search(window):
            try:
                if window.get_wm_name() == TITLE:
                    return window
                children = window.query_tree().children
            except Exception:
                return None
            for child in children:
                found = search(child)
                if found:
                    return found
            return None
        self.check_running()
        return search(self.root)

    def _mapped(self):
        return self.window.get_attributes().map_state == X.IsViewable

    def check_running(self):
        if self.app is not None and self.app.poll() is not None:
            raise Failure("the program ended with status %s: %s" % (self.app.returncode,
                                                                    self.log()))

    def log(self):
        self.app_log.seek(0)
        return self.app_log.read()

    def close_window(self, timeout=20):
        """Asks the window to close as a window manager does; returns the
        program's exit status."""
        from Xlib.protocol import event
        protocols = self.xdisplay.intern_atom("WM_PROTOCOLS")
        delete = self.xdisplay.intern_atom("WM_DELETE_WINDOW")
        message = event.ClientMessage(window=self.window, client_type=protocols,
                                      data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        self.window.send_event(message)
        self.xdisplay.flush()
        try:
            status = self.app.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end when its window was closed")
        self.processes.remove(self.app)
        self.app = None
        return status

    # --- looking -------------------------------------------------------
    def box(self, x, y, w, h):
        """The pixels of window box (x, y, w, h), as bytes."""
        self.xdisplay.sync()
        image = self.root.get_image(self.origin[0] + x, self.origin[1] + y, w, h, X.ZPixmap,
                                    0xFFFFFFFF)
        return bytes(image.data)

    def count(self, box, test):
        data = self.box(*box)
        return sum(1 for i in range(0, len(data), 4) if test(data[i + 2], data[i + 1], data[i]))

    def pointer(self):
        """What the first pointer looks like now: its size, hot spot and pixels."""
        image = self.xdisplay.xfixes_get_cursor_image(self.root)
        return (image.width, image.height, image.xhot, image.yhot, tuple(image.cursor_image))

    def save(self, box, path):
        """Window box as a PPM picture, to look at."""
        x, y, w, h = box
        data = self.box(*box)
        with open(path, "wb") as out:
            out.write(b"P6 %d %d 255\n" % (w, h))
            out.write(bytes(b for i in range(0, len(data), 4)
                            for b in (data[i + 2], data[i + 1], data[i])))

    def wait_for(self, condition, what, timeout=10.0):
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failure("timed out waiting for " + what)
            time.sleep(0.05)

    def wait_steady(self, box, gap=0.6, timeout=10.0):
        """Waits until two looks `gap` seconds apart agree; returns the pixels."""
        deadline = time.monotonic() + timeout
        last = self.box(*box)
        while time.monotonic() < deadline:
            time.sleep(gap)
            now = self.box(*box)
            if now == last:
                return now
            last = now
        raise Failure("box %s did not settle" % (box,))

    def screen_point(self, point):
        return (self.origin[0] + point[0], self.origin[1] + point[1])


class CorePointer:
    """The X server's first pointer, through XTest."""

    def __init__(self, session):
        self.s = session

    def move(self, point):
        x, y = self.s.screen_point(point)
        xtest.fake_input(self.s.xdisplay, X.MotionNotify, x=x, y=y)
        self.s.xdisplay.sync()

    def down(self, button=1):
        xtest.fake_input(self.s.xdisplay, X.ButtonPress, button)
        self.s.xdisplay.sync()

    def up(self, button=1):
        xtest.fake_input(self.s.xdisplay, X.ButtonRelease, button)
        self.s.xdisplay.sync()

    def click(self, point, button=1):
        self.move(point)
        self.down(button)
        self.up(button)

    def drag(self, start, end, steps=10, release=True):
        self.move(start)
        self.down()
        for i in range(1, steps + 1):
            self.move((start[0] + (end[0] - start[0]) * i // steps,
                       start[1] + (end[1] - start[1]) * i // steps))
        if release:
            self.up()


class _XIAddMasterInfo(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("name", ctypes.c_char_p),
                ("send_core", ctypes.c_int), ("enable", ctypes.c_int)]


class _XIDeviceInfo(ctypes.Structure):
    _fields_ = [("deviceid", ctypes.c_int), ("name", ctypes.c_char_p), ("use", ctypes.c_int),
                ("attachment", ctypes.c_int), ("enabled", ctypes.c_int),
                ("num_classes", ctypes.c_int), ("classes", ctypes.c_void_p)]


class SecondPointer:
    """A second X master pointer, made through the XInput 2 API (or, without
    create, one made before), and driven through the XTest device the
    server gives it. It outlives this connection."""

    def __init__(self, session, name=b"second", create=True):
        self.s = session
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
        self.xtst.XTestFakeDeviceMotionEvent.argtypes = [
            ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
            ctypes.POINTER(ctypes.c_int), ctypes.c_int, ctypes.c_ulong]
        # Xlib's own handler would end the whole test at an error.
        handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self._errors = []
        self._on_error = handler(lambda dpy, error: self._errors.append(error) or 0)
        x11.XSetErrorHandler.argtypes = [handler]
        x11.XSetErrorHandler(self._on_error)
        self.dpy = x11.XOpenDisplay(None)
        if not self.dpy:
            raise Failure("cannot open the display for the second pointer")
        if create:
            add = _XIAddMasterInfo(1, name, 1, 1)  # XIAddMaster
            if xi.XIChangeHierarchy(self.dpy, ctypes.byref(add), 1) != 0:
                raise Failure("XIChangeHierarchy failed")
            x11.XSync(self.dpy, 0)
        if self._errors:
            raise Failure("the X server refused the second master pointer")
        self.master = self._device(name + b" pointer", 1)  # XIMasterPointer
        self.slave = self._device(name + b" XTEST pointer", 3)  # XISlavePointer
        if self.master is None or self.slave is None:
            raise Failure("the second master pointer did not appear")
        self.device = xi.XOpenDevice(self.dpy, self.slave)
        if not self.device:
            raise Failure("cannot open the second pointer's XTest device")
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
        x, y = self.s.screen_point(point)
        self.xi.XIWarpPointer(self.dpy, self.master, 0, self.root, 0, 0, 0, 0, x, y)
        self.x11.XSync(self.dpy, 0)

    def _button(self, button, press):
        self.xtst.XTestFakeDeviceButtonEvent(self.dpy, self.device, button, press, None, 0, 0)
        self.x11.XSync(self.dpy, 0)

    def down(self, button=1):
        self._button(button, 1)

    def up(self, button=1):
        self._button(button, 0)

    def click(self, point, button=1):
        self.move(point)
        self.down(button)
        self.up(button)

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
    """A touch screen: TUIO cursor bundles to the program's TUIO plugin.
    Qt maps a cursor's normalised position onto the window, and turns an
    untaken touch into the mouse events a widget sees."""

    def __init__(self, session):
        self.s = session
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.frame = 0
        self.fingers = {}  # id -> window point

    def _send(self):
        self.frame += 1
        messages = [_osc_message("/tuio/2Dcur", "source", "vending-test"),
                    _osc_message("/tuio/2Dcur", "alive", *sorted(self.fingers))]
        for finger, (x, y) in sorted(self.fingers.items()):
            messages.append(_osc_message("/tuio/2Dcur", "set", finger,
                                         (x + 0.5) / self.s.size[0], (y + 0.5) / self.s.size[1],
                                         0.0, 0.0, 0.0))
        messages.append(_osc_message("/tuio/2Dcur", "fseq", self.frame))
        bundle = _osc_string("#bundle") + struct.pack(">II", 0, 1)
        for message in messages:
            bundle += struct.pack(">i", len(message)) + message
        self.socket.sendto(bundle, ("127.0.0.1", self.s.touch_port))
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
        for i in range(1, steps + 1):
            self.move((start[0] + (end[0] - start[0]) * i // steps,
                       start[1] + (end[1] - start[1]) * i // steps), finger)
        if release:
            self.up(finger)
