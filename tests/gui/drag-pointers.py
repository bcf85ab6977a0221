#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""The pointers as the X server shows them, at the density QT_SCALE_FACTOR
sets: a coin's icon over the coin (at most 64 device-independent pixels,
held at its centre), and during its drag the refusing hand over the bare
window and the pointing hand over the slot (32 x 32 with the hot spot at
(12, 1), in device-independent pixels), the hands drawn with a hard edge.

Usage: drag-pointers.py PROGRAM LAYOUT_FILE
"""
import os
import sys

from harness import Layout, Session, fail, main, wait_for

BARE_PATH = [(470, 300), (400, 450), (280, 500)]  # onto the bare window right of the tray


def test():
    program, layout = sys.argv[1], Layout(sys.argv[2])
    ratio = int(os.environ.get("QT_SCALE_FACTOR", "1"))
    screen = "1024x768x24" if ratio == 1 else "2048x1536x24"
    with Session(screens=[screen]) as s:
        app = s.start_app(program, env={"QT_SCALE_FACTOR": str(ratio)})
        left, top, _, _ = app.geometry()

        def at(point):
            s.move(left + point[0] * ratio, top + point[1] * ratio)

        def shape():
            w, h, x, y, pixels = s.pointer_image()
            hard = {pixel >> 24 for pixel in pixels} <= {0, 255}
            return (w, h, x, y), hard

        def expect(what, size, hot, hard=None):
            def matches():
                geometry, edge = shape()
                return geometry == (*size, *hot) and (hard is None or edge == hard)
            try:
                wait_for(what, matches, timeout=5)
            except Exception:
                fail(f"{what}: the pointer is {shape()}, not {(*size, *hot)}"
                     f"{' with a hard edge' if hard else ''}")

        coin, hand = 64 * ratio, 32 * ratio
        for name in ("img50c", "img10c"):  # icons larger than a pointer may be
            at(layout.centre(name))
            expect(f"over {name}", (coin, coin), (coin // 2, coin // 2))
        s.button(True)
        for point in BARE_PATH:
            at(point)
        expect("dragging over the bare window", (hand, hand), (12 * ratio, ratio), hard=True)
        refusing = s.pointer_image()
        for point in [(330, 400), (360, 200), layout.centre("imgSlot")]:
            at(point)
        expect("dragging over the slot", (hand, hand), (12 * ratio, ratio), hard=True)
        wait_for("the pointing hand over the slot, not the refusing one",
                 lambda: s.pointer_image() != refusing, timeout=5)
        s.button(False)
    print(f"pointers at scale {ratio}: ok")


if __name__ == "__main__":
    main(test)
