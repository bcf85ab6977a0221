#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""The X server's current pointer image, read through XFixes.

pointer.py checksum: a short checksum of the image, to tell one pointer
shape from another.
pointer.py shape: "WIDTHxHEIGHT+HOTX+HOTY", then "hard" when every pixel is
either opaque or clear, else "soft".
"""
import ctypes
import hashlib
import sys

x11 = ctypes.CDLL("libX11.so.6")
xfixes = ctypes.CDLL("libXfixes.so.3")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XCloseDisplay.argtypes = x11.XFree.argtypes = [ctypes.c_void_p]


class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]

mode = sys.argv[1] if len(sys.argv) > 1 else ""
if mode not in ("checksum", "shape"):
    sys.exit("usage: pointer.py checksum|shape")
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
image = xfixes.XFixesGetCursorImage(display)
if not image:
    sys.exit("no pointer image")
c = image.contents
pixels = [c.pixels[i] & 0xffffffff for i in range(c.width * c.height)]
geometry = f"{c.width}x{c.height}+{c.xhot}+{c.yhot}"
if mode == "checksum":
    digest = hashlib.sha1(geometry.encode())
    digest.update(bytes(str(pixels), "ascii"))
    print(digest.hexdigest()[:16])
else:
    alphas = {pixel >> 24 for pixel in pixels}
    print(geometry, "hard" if alphas <= {0, 255} else "soft")
x11.XFree(image)
x11.XCloseDisplay(display)
