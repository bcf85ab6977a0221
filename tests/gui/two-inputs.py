#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""Two inputs at once on the real window: a touch screen (Qt's TUIO plugin)
with the mouse, and two X master pointers. The toolkit keeps one button
state for all of them, so one input's release can go missing.

A held selection must come up once its release is gone: the display goes
back to the credit and the button is drawn up again. A coin drag belongs to
the input that began it: the other's moves leave it alone, and the other's
press ends it at once, the pointer restored, with nothing dropped.

Usage: two-inputs.py PROGRAM
"""
import sys
import time

from inputs import (BARE, COIN, DISPLAY_BOX, MONEY_BACK, SLOT, Failure, SecondPointer, Session,
                     selection_box, selection_middle)

STAND = (150, 200)
GRAPE = 2  # $2.20


def selection_face(index):
    """The selection's picture without its edge, where the focus ring that a
    press leaves around the button draws."""
    x, y, w, h = selection_box(index)
    return (x + 4, y + 4, w - 8, h - 8)


class Run:
    """The program started afresh, and how things look from the mouse alone."""

    def __init__(self, s):
        self.s = s
        s.start_app(touch=True)
        s.mouse.move(BARE)
        self.arrow = s.wait_for(s.pointer, "a pointer image")
        self.up = s.box(*selection_face(GRAPE))
        s.mouse.drag(COIN["50c"], SLOT)
        self.half = s.wait_steady(DISPLAY_BOX)
        s.mouse.drag(COIN["50c"], SLOT)
        self.one = s.wait_steady(DISPLAY_BOX)
        s.mouse.click(MONEY_BACK)

    def shows(self, picture, what, timeout=4.0):
        s = self.s
        s.wait_for(lambda: s.box(*DISPLAY_BOX) == picture, what, timeout)
        time.sleep(0.6)  # a tick later, still
        if s.box(*DISPLAY_BOX) != picture:
            raise Failure(what + " did not stay")

    def pay(self, coin, picture, what):
        self.s.mouse.drag(COIN[coin], SLOT)
        self.shows(picture, what)


def held_selection_comes_up(run, hold, other, lift):
    """`hold` presses Grape, `other` does its part, `lift` lets go: the
    display shows the credit again and Grape is drawn up."""
    s = run.s
    run.pay("1d", run.one, "the display showing the $1.00 paid")
    hold(selection_middle(GRAPE))
    s.wait_for(lambda: s.box(*DISPLAY_BOX) != run.one, "Grape's price on the display")
    other()
    time.sleep(0.2)
    lift()
    run.shows(run.one, "the credit back on the display")
    s.mouse.move(BARE)  # no hover on the selection
    s.wait_for(lambda: s.box(*selection_face(GRAPE)) == run.up, "Grape drawn up")
    # The machine goes on: a coin is shown, Money Back pays it all back.
    s.mouse.drag(COIN["50c"], SLOT)
    s.wait_for(lambda: s.box(*DISPLAY_BOX) not in (run.one, run.half), "$1.50 on the display")
    s.mouse.click(MONEY_BACK)
    run.pay("50c", run.half, "$0.50 alone after Money Back")


def finger_drag_with_mouse_moving(run):
    """A finger drags 50 cent onto the slot while the mouse moves about."""
    s = run.s
    run.pay("50c", run.half, "the display showing the $0.50 paid")
    s.touch.drag(COIN["50c"], SLOT, release=False)
    for point in (BARE, (500, 300), STAND, BARE):
        s.mouse.move(point)
    s.touch.up()
    run.shows(run.one, "the finger's coin credited")


def drag_ended_by_another_press(run, start, other, lift, where):
    """Another input's press ends a drag at once: the pointer is restored
    before the drag's own input lets go, and that drops nothing."""
    s = run.s
    run.pay("50c", run.half, "the display showing the $0.50 paid")
    start()
    s.wait_for(lambda: s.pointer() != run.arrow, "the drag's pointer")
    other()
    s.mouse.move(where)
    s.wait_for(lambda: s.pointer() == run.arrow, "the pointer restored at once", 2)
    lift()
    time.sleep(0.6)
    if where == MONEY_BACK:  # paid back: the next coin is all the credit
        run.pay("50c", run.half, "only the next coin credited")
    else:
        run.pay("50c", run.one, "only the mouse's coins credited")


def main(program):
    failures = []
    with Session(program) as s:
        second = SecondPointer(s)  # before the program starts, as a desktop has it
        mouse = s.mouse

        def touch(name, *args, **kwargs):
            return lambda *more: getattr(s.touch, name)(*args, *more, **kwargs)

        def mouse_hold(point):
            mouse.move(point)
            mouse.down()

        def second_hold(point):
            second.move(point)
            second.down()

        cases = [
            ("held selection: a finger holds, the mouse clicks the bare panel",
             lambda run: held_selection_comes_up(run, touch("down"), lambda: mouse.click(BARE),
                                                 touch("up"))),
            ("held selection: the mouse holds, a finger drags a coin and the mouse comes up",
             lambda run: held_selection_comes_up(
                 run, mouse_hold, touch("drag", COIN["5c"], STAND, release=False),
                 lambda: (mouse.up(), s.touch.up()))),
            ("held selection: a finger holds, the mouse drags a coin",
             lambda run: held_selection_comes_up(run, touch("down"),
                                                 lambda: mouse.drag(COIN["5c"], STAND),
                                                 touch("up"))),
            ("held selection: one pointer holds, the other clicks",
             lambda run: held_selection_comes_up(run, mouse_hold, lambda: second.click(BARE),
                                                 mouse.up)),
            ("held selection: the second pointer holds, the first clicks",
             lambda run: held_selection_comes_up(run, second_hold, lambda: mouse.click(BARE),
                                                 second.up)),
            ("coin drag: a finger drags, the mouse moves", finger_drag_with_mouse_moving),
            ("coin drag: the mouse drags, a finger taps",
             lambda run: drag_ended_by_another_press(
                 run, lambda: mouse.drag(COIN["50c"], SLOT, release=False),
                 lambda: (s.touch.down(BARE), s.touch.up()), mouse.up, SLOT)),
            ("coin drag: a finger drags, the mouse clicks Money Back",
             lambda run: drag_ended_by_another_press(
                 run, touch("drag", COIN["50c"], SLOT, release=False),
                 lambda: mouse.click(MONEY_BACK), touch("up"), MONEY_BACK)),
            ("coin drag: the first pointer drags, the second clicks",
             lambda run: drag_ended_by_another_press(
                 run, lambda: mouse.drag(COIN["50c"], SLOT, release=False),
                 lambda: second.click(BARE), mouse.up, SLOT)),
        ]
        for name, case in cases:
            try:
                case(Run(s))
                s.check_running()
                status = s.close_window()
                if status != 0:
                    raise Failure("the program ended with status %d: %s" % (status, s.log()))
                print(name + ": ok")
            except Failure as failure:
                failures.append("%s: %s" % (name, failure))
                for release in (s.touch.up, mouse.up, second.up):
                    release()
                if s.app is not None:
                    s.app.kill()
                    s.app.wait()
                    s.processes.remove(s.app)
                    s.app = None
        second.close()
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: two-inputs.py PROGRAM")
    try:
        sys.exit(main(sys.argv[1]))
    except Failure as failure:
        sys.exit("FAIL: %s" % failure)
