#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""A coin let go on each edge of the slot, at densities 1 to 3 (the toolkit's
scale factor on an X server) and at weston's scales 1 and 2: on the slot's
outermost device pixel it counts, on the device pixel just outside it does
not, exactly as at density 1.

Whether a drop counted is read from the display: after it a second coin goes
onto the middle of the slot, and the display stands still on the credit of
one coin or of two, which were both seen first.

Usage: slot-edges.py PROGRAM LAYOUT_FILE
"""
import math
import sys

from Xlib import X

from harness import Layout, Session, fail, is_colour, main, settled, wait_for

SCALES = (1, 1.25, 1.5, 2, 3)
WESTON_SCALES = (1, 2)
# Under weston the window is its own title bar and a 1-pixel border around the
# panel, on an output of exactly that size: at the top-left corner.
BAR_H = 30
BORDER = 1
COIN = "img1d"


def edge_points(box, scale):
    """(device offset from the window's corner, whether a drop there counts)
    for each edge of `box` (logical pixels): the slot's outermost device
    pixel there and the one beyond it. A device pixel is in the logical
    pixel that holds its top-left corner."""
    x, y, w, h = box
    left, right = math.ceil(x * scale), math.ceil((x + w) * scale) - 1
    top, bottom = math.ceil(y * scale), math.ceil((y + h) * scale) - 1
    mx, my = (left + right) // 2, (top + bottom) // 2
    return [("left", (left, my), True), ("left", (left - 1, my), False),
            ("right", (right, my), True), ("right", (right + 1, my), False),
            ("top", (mx, top), True), ("top", (mx, top - 1), False),
            ("bottom", (mx, bottom), True), ("bottom", (mx, bottom + 1), False)]


def play(session, app, layout, scale, corner):
    """The edge points on `app`, whose panel has its top-left corner at
    screen point `corner`, in device pixels at `scale`."""
    x0, y0 = corner

    def device(point):
        return (round(x0 + point[0] * scale), round(y0 + point[1] * scale))

    dx, dy, dw, dh = layout.box("lblDisplay")
    left, top = device((dx, dy))
    display = (left, top, round(dw * scale), round(dh * scale))

    def look():
        session.display.sync()
        return bytes(session.display.screen().root.get_image(
            *display, X.ZPixmap, 0xffffffff).data)

    def drop(at):
        """The coin from its picture to screen point `at`, let go there."""
        start = device(layout.centre(COIN))
        session.move(*start)
        session.button(True)
        for i in range(1, 9):
            session.move(start[0] + (at[0] - start[0]) * i // 8,
                         start[1] + (at[1] - start[1]) * i // 8)
        session.move(*at)
        session.button(False)
        session.move(*device((150, 250)))  # onto the stand, out of the way

    def money_back(before):
        session.move(*device(layout.centre("cmdMoneyBack")))
        session.button(True)
        session.button(False)
        wait_for("the display to leave the credit after Money Back", lambda: look() != before)

    def lit():  # the display's green text is up
        return sum(1 for row in session.grab(*display) for rgb in row
                   if is_colour(rgb, "green")) > 100 * scale * scale
    wait_for("the window's display", lit, timeout=30)
    centre = device(layout.centre("imgSlot"))
    drop(centre)
    one = settled("the display on one coin's credit", look, timeout=30)
    drop(centre)
    two = settled("the display on two coins' credit", look)
    if one == two:
        fail(f"at {scale} a second coin on the slot's middle did not change the display")
    money_back(two)

    wrong = []
    for edge, offset, counts in edge_points(layout.box("imgSlot"), scale):
        drop((x0 + offset[0], y0 + offset[1]))
        drop(centre)
        shown = settled("the display on a credit", look)
        if shown not in (one, two):
            fail(f"at {scale} the display shows neither one coin's credit nor two's")
        if (shown == two) != counts:
            wrong.append(f"{edge} {'inside' if counts else 'outside'} at {offset} "
                         f"{'did not count' if counts else 'counted'}")
        money_back(shown)
    if not app.running():
        fail("the program ended: " + app.output())
    app.end()
    if wrong:
        fail(f"at density {scale}: " + "; ".join(wrong))
    print(f"density {scale}: the slot's 8 edge points count as drawn")


def test():
    program, layout_file = sys.argv[1:3]
    layout = Layout(layout_file)
    with Session(screens=["1800x1700x24"]) as session:
        for scale in SCALES:
            app = session.start_app(program, env={"QT_SCALE_FACTOR": str(scale)})
            x0, y0, width, _ = app.geometry()
            if abs(width - layout.width * scale) > 1:
                fail(f"at {scale} the window is {width} pixels wide, not "
                     f"{layout.width * scale:g}")
            play(session, app, layout, scale, (x0, y0))
    frame_w, frame_h = layout.width + 2 * BORDER, layout.height + BAR_H + BORDER
    for scale in WESTON_SCALES:
        w, h = frame_w * scale, frame_h * scale
        with Session(screens=[f"{w}x{h}x24"]) as session:
            env = session.start_weston(frame_w, frame_h, scale)
            # Weston's nested pointer follows the X pointer's moves, clamped
            # at the output's edges as the X server clamps it: two opposite
            # corners bring the two into step.
            session.move(0, 0)
            session.move(w - 1, h - 1)
            app = session.start_client(program, env)
            print(f"weston at scale {scale}:", end=" ")
            play(session, app, layout, scale, (BORDER * scale, BAR_H * scale))


if __name__ == "__main__":
    main(test)
