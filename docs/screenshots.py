#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""Retakes the README's pictures: the window after a purchase, at scale 1
(docs/screenshot.png) and at QT_SCALE_FACTOR=2 (docs/screenshot-scale2.png),
each on a private X server and cut to the window alone.

Usage: docs/screenshots.py PROGRAM LAYOUT_FILE
    (for example build/debug/app/vending-machine build/debug/panel/art/layout.json)
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "gui"))

from harness import Layout, Session, Shot, main, wait_for  # noqa: E402


def committed(path):
    """The rows of (r, g, b) of the picture at `path`, or None."""
    if not os.path.exists(path):
        return None
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    w, h = int(size[0]), int(size[1])
    data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                          capture_output=True).stdout
    return [[tuple(data[3 * (y * w + x):3 * (y * w + x) + 3]) for x in range(w)]
            for y in range(h)]


def take(program, layout, scale, out):
    screen = "1024x768x24" if scale == 1 else "2048x1536x24"
    with Session(screens=[screen]) as s:
        app = s.start_app(program, env={"QT_SCALE_FACTOR": str(scale)})
        left, top, w, h = app.geometry()

        def at(point):
            s.move(left + point[0] * scale, top + point[1] * scale)

        def box(b):
            return tuple(v * scale for v in b)

        def crop(rows, b):
            x, y, bw, bh = box(b)
            return [row[x:x + bw] for row in rows[y:y + bh]]

        coin, slot = layout.centre("img2d"), layout.centre("imgSlot")
        at(coin)  # the 2-dollar coin, dragged onto the slot in steps
        s.button(True)
        for i in range(1, 21):
            at((coin[0] + (slot[0] - coin[0]) * i // 20, coin[1] + (slot[1] - coin[1]) * i // 20))
        s.button(False)
        display = layout.box("lblDisplay")
        credit = (display[0], display[1], 80, display[3])
        wait_for("the credit on the display",
                 lambda: Shot(s.grab(left, top, w, h)).count(box(credit), "green") > 60 * scale)
        at(layout.centre("cmdOrder(1)"))
        s.button(True)
        s.button(False)
        at((700, 600))  # the pointer out of the picture
        can = layout.box("imgCan")
        tray = (can[0], 467, can[2], 58)
        wait_for("the can in the tray", lambda: Shot(s.grab(left, top, w, h)).count(
            box(tray), "red") > 1500 * scale * scale)
        rest = (60, 440, 180, 90)
        last = None

        def still():
            nonlocal last
            now, last = last, crop(s.grab(left, top, w, h), rest)
            return now == last
        wait_for("the can to come to rest", still, step=0.3)
        # The display scrolls on: wait for the frame the committed picture shows.
        before = committed(out)
        rows = s.grab(left, top, w, h)
        if before:
            try:
                rows = wait_for("the committed picture's display frame",
                                lambda: (lambda now: now if crop(now, display) ==
                                         crop(before, display) else None)(
                                    s.grab(left, top, w, h)), timeout=40)
            except Exception:
                print("the display never showed what the committed picture shows",
                      file=sys.stderr)
            differ = sum(1 for a, b in zip(rows, before) for p, q in zip(a, b) if p != q)
            print(f"{os.path.basename(out)}: {differ} pixels differ from the committed picture")
        Shot(rows).save(out)


def run():
    program, layout = sys.argv[1], Layout(sys.argv[2])
    take(program, layout, 1, os.path.join(HERE, "screenshot.png"))
    take(program, layout, 2, os.path.join(HERE, "screenshot-scale2.png"))


if __name__ == "__main__":
    main(run)
