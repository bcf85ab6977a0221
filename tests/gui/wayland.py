#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""The machine as a client of a real Wayland compositor: weston, nested in a
private X server whose pointer XTEST drives. The title bar holds the icon,
the title and a close button and nothing more; the window cannot be resized;
a coin's pointer turns into the two hands over the bare surface and the
slot; a coin dropped on the stand adds nothing, one dropped on the slot shows
its credit; a sale drops the can into the tray and pays the change; the
title bar moves the window and the close button ends the program with
status 0.

Usage: wayland.py PROGRAM LAYOUT_FILE     (SHOT_OUT=FILE keeps the sale's shot)
"""
import os
import sys

from harness import DESKTOP, Failure, Layout, Session, Shot, fail, main, settled, wait_for

# The window is its own title bar and a 1-pixel border around the panel. The
# compositor's output is exactly that size, which leaves it one place to put
# the window: the top-left corner.
BAR_H = 30
BORDER = 1
STAND = (150, 250)  # on the stand
BARE = (330, 55)  # bare window surface between the display and the slot


def dark(r, g, b):
    return r < 110 and g < 110 and b < 110


def test():
    program, layout = sys.argv[1], Layout(sys.argv[2])
    frame_w, frame_h = layout.width + 2 * BORDER, layout.height + BAR_H + BORDER
    display = layout.box("lblDisplay")
    change = layout.box("txtChange")
    coin = layout.centre("img2d")
    slot = layout.centre("imgSlot")
    with Session(screens=[f"{frame_w}x{frame_h}x24"]) as s:
        env = s.start_weston(frame_w, frame_h)

        def frame(x=0, y=0, w=frame_w, h=frame_h):
            return s.grab(x, y, w, h)

        def count(rows, test):
            return sum(1 for row in rows for rgb in row if test(*rgb))

        def background(rows):
            return count(rows, lambda *rgb: rgb == DESKTOP)

        wait_for("weston's desktop", lambda: background(frame()) > 1000, timeout=20)
        # Weston's nested pointer follows the X pointer's moves, clamped at
        # the output's edges as the X server clamps it: two opposite corners
        # bring the two into step.
        s.move(0, 0)
        s.move(frame_w - 1, frame_h - 1)
        away = (0, frame_h - 1)  # below the panel's left edge
        s.move(*away)

        # Under the sanitizers, a leak's whole stack: Mesa's EGL set-up, whose
        # leak tests/lsan.supp lets pass, runs through a driver unloaded
        # before the end.
        asan = os.environ.get("ASAN_OPTIONS")
        env["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "fast_unwind_on_malloc=0"
        app = s.start_client(program, env)
        panel = (BORDER, BAR_H)  # the panel's top-left in the frame

        def shot():  # the panel, as a Shot in its own coordinates
            return Shot(frame(*panel, layout.width, layout.height))

        def shown():
            return background(frame()) < 50 and shot().count(display, "green") > 150
        try:
            wait_for("the window", shown, timeout=30)
        except Failure:
            fail(f"the window does not fill the output: {background(frame())} desktop "
                 f"pixels; {app.output()}")

        # The title bar: the coin icon at the left, dark title text in the
        # middle (grey until the compositor activates the window), the close
        # button's cross at the right, and bare bar between the title and the
        # cross, where a minimise and a maximise button would be.
        def title_bar_problem():
            if count(frame(5, 4, 22, 22), lambda r, g, b: r > g + 20 and g > b + 20) <= 60:
                return "no coin icon in the title bar"
            if count(frame(180, 0, 200, BAR_H), dark) <= 80:
                return "no dark title text in the title bar"
            if count(frame(537, 6, 18, 18), dark) <= 15:
                return "no close button at the title bar's right"
            buttons = count(frame(400, 1, 132, BAR_H - 2), dark)
            if buttons:
                return f"the title bar holds more than the close button ({buttons} dark " \
                       "pixels left of it)"
            return None
        try:
            wait_for("the title bar", lambda: not title_bar_problem(), timeout=20)
        except Failure:
            fail(title_bar_problem())
        reference = frame()  # the window with the pointer away

        def point(p):  # the pointer to panel point p, in one move
            s.move(panel[0] + p[0], panel[1] + p[1])

        # Pulling at the window's bottom-right corner leaves it as it is.
        s.move(frame_w - 1, frame_h - 1)
        s.button(True)
        for i in range(1, 11):
            s.move(frame_w - 1 - 8 * i, frame_h - 1 - 8 * i)
        s.button(False)

        def pointer_box(p, left, top, w, h):
            """Where the pointer's image lies within the panel box around p
            (from p less left and top, w x h): (w, h, left, top) inside the
            box, from what differs from the window without the pointer."""
            x0, y0 = panel[0] + p[0] - left, panel[1] + p[1] - top
            now = frame(x0, y0, min(w, frame_w - x0), min(h, frame_h - y0))  # cut at the edges
            xs, ys = [], []
            for y, row in enumerate(now):
                for x, rgb in enumerate(row):
                    ref = reference[y0 + y][x0 + x]
                    if max(abs(a - b) for a, b in zip(rgb, ref)) > 20:
                        xs.append(x)
                        ys.append(y)
            if not xs:
                return None
            return (max(xs) - min(xs) + 1, max(ys) - min(ys) + 1, min(xs), min(ys))

        def is_coin_pointer(p):  # 64 pixels across, held at its centre, around p
            box = pointer_box(p, 40, 40, 80, 80)
            if not box:
                return False
            w, h, left, top = box
            return (44 <= w <= 66 and 44 <= h <= 66 and 34 <= left + w // 2 <= 46 and
                    34 <= top + h // 2 <= 46)

        def is_hand_pointer(p, red):  # a 32-pixel hand held near its fingertip at p
            box = pointer_box(p, 16, 4, 52, 40)
            if not box:
                return False
            w, h, left, top = box
            if not (12 <= w <= 32 and 16 <= h <= 32 and 2 <= left <= 14 and 2 <= top <= 8):
                return False
            reds = shot().count((p[0] - 12, p[1] - 1, 32, 32), "red")
            return reds >= 10 if red else reds == 0

        # The pointer over a coin proves the compositor has handled the
        # corner's pull before it: had the pull resized the window, the
        # desktop would show by now.
        point(coin)
        wait_for("the coin's pointer after the corner's pull", lambda: is_coin_pointer(coin))
        if background(frame()) >= 50:
            fail("pulling the corner resized the window")

        # A first drag of the coin keeps its own icon over the stand, and
        # letting go there adds nothing.
        s.button(True)
        point(STAND)
        wait_for("the coin's own icon dragged over the stand", lambda: is_coin_pointer(STAND))
        s.button(False)

        # The next drag turns into the refusing hand over the bare surface
        # and into the pointing hand over the slot, and letting go there pays.
        point(coin)
        s.button(True)
        point(BARE)
        wait_for("the refusing hand over the bare surface", lambda: is_hand_pointer(BARE, True))
        point(slot)
        wait_for("the pointing hand over the slot", lambda: is_hand_pointer(slot, False))
        s.button(False)
        s.move(*away)

        right = (display[0] + 96, display[1], 140, display[3])

        def shows_credit():
            return shot().shows_amount(display, "2.00")

        def steady():
            return settled("the display to settle", lambda: shot().box(display))

        wait_for("the display to show $2.00", shows_credit)
        first = steady()

        # Money Back, then the same coin on the slot again: the display must
        # show what it showed after the first coin, so the drop on the stand
        # added nothing.
        point(layout.centre("cmdMoneyBack"))
        s.button(True)
        s.button(False)
        wait_for("Money Back's payment", lambda: shot().count(change, "red") > 40)
        wait_for("the idle message", lambda: shot().count(right, "green") > 30)
        point(coin)
        s.button(True)
        point(slot)
        s.button(False)
        s.move(*away)
        wait_for("the display to show $2.00 again", shows_credit)
        if steady() != first:
            fail("the credit differs from the first coin's: the drop on the stand counted")

        # The sale: the can lies in the tray and the change box shows the change.
        floor = layout.box("Shape1")
        stand = layout.box("Image1")
        can = layout.box("imgCan")
        if shot().count((floor[0], stand[1] + stand[3], floor[2], floor[3] - 2), "red"):
            fail("the tray is not empty before the sale")
        point(layout.centre("cmdOrder(1)"))
        s.button(True)
        s.button(False)
        s.move(*away)
        tray = (can[0], stand[1] + stand[3] + 5, can[2], can[3] - 5)
        sale = wait_for("the can in the tray",
                        lambda: (lambda now: now if now.count(tray, "red") > 1500 else None)(
                            shot()))
        if not sale.count(change, "red") > 40:
            fail("no change shown after the sale")
        if os.environ.get("SHOT_OUT"):
            sale.save(os.environ["SHOT_OUT"])

        # Dragging the title bar moves the window down and to the left,
        # partly off the output: found where the window's top and right
        # edges now lie, once it stands still there.
        def corner():  # the window's top-right corner against the output's
            rows = frame()
            shown = [(x, y) for y, row in enumerate(rows) for x, rgb in enumerate(row)
                     if rgb != DESKTOP]
            return (max(x for x, _ in shown) - (frame_w - 1), min(y for _, y in shown))

        # The button stays down until the window follows: the compositor
        # moves it only from when the program has asked it to, which a slow
        # build (the sanitizers') does after the first steps.
        steps = 0

        def pull():
            nonlocal steps
            steps += 1
            i = min(steps, 10)
            s.move(250 - 6 * i - (steps > 10) * (steps % 2), 15 + 6 * i)
            return corner() != (0, 0)
        s.move(250, 15)
        s.button(True)
        try:
            wait_for("the window to follow the title bar", pull, step=0.1)
        finally:
            s.button(False)
        last = None

        def moved():
            nonlocal last
            where = corner()
            steady, last = where == last, where
            return where if steady and where[0] < 0 and where[1] > 0 else None
        try:
            dx, dy = wait_for("the window to move", moved, step=0.2)
        except Failure:
            fail(f"dragging the title bar did not move the window down and to the left: its "
                 f"top-right corner is at {last}")
        if count(frame(537 + dx, 6 + dy, 18, 18), dark) <= 15:
            fail(f"no close button where the window moved to ({dx}, {dy})")

        # The close button ends the program. It is pressed once it is lit
        # under the pointer: the window has the pointer then, after the move.
        button = (537 + dx, 6 + dy, 18, 18)
        unlit = frame(*button)
        s.move(546 + dx, 15 + dy)
        wait_for("the close button lit under the pointer", lambda: frame(*button) != unlit)
        s.button(True)
        s.button(False)
        status = app.exit_status()
        if status != 0:
            fail(f"the program ended with status {status}: {app.output()}")
    print("the machine under Wayland: ok")


if __name__ == "__main__":
    main(test)
