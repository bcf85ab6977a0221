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
import os
import sys

from harness import BARE, Failure, Layout, SecondPointer, Session, fail, main, wait_for

LAYOUT = Layout(os.environ["VM_LAYOUT_FILE"])
DISPLAY_BOX = LAYOUT.box("lblDisplay")
SLOT = LAYOUT.centre("imgSlot")
MONEY_BACK = LAYOUT.centre("cmdMoneyBack")
COIN = {value: LAYOUT.centre("img" + value) for value in ("5c", "10c", "20c", "50c", "1d", "2d")}
STAND = (150, 200)
GRAPE = 2  # $2.20


def selection_middle(index):
    return LAYOUT.centre(f"cmdOrder({index})")


def selection_face(index):
    """The selection's picture without its edge, where the focus ring that a
    press leaves around the button draws."""
    x, y, w, h = LAYOUT.box(f"cmdOrder({index})")
    return (x + 4, y + 4, w - 8, h - 8)


class Run:
    """The program started afresh, and how things look from the mouse alone."""

    def __init__(self, s, second):
        self.s, self.second = s, second
        self.app = None

    def start(self, program):
        self.app = app = self.s.start_app(program, touch=True)
        self.mouse, self.touch = app.mouse, app.touch
        self.second.window = app
        s = self.s
        self.mouse.move(BARE)
        self.arrow = wait_for("a pointer image", s.pointer_image)
        # What follows the first frame is done once a coin has its pointer.
        self.mouse.move(COIN["5c"])
        wait_for("the coins' pointer", lambda: s.pointer_image() != self.arrow, 20)
        self.mouse.move(BARE)
        wait_for("the arrow again", lambda: s.pointer_image() == self.arrow)
        self.up = app.look(selection_face(GRAPE))
        self.mouse.drag(COIN["50c"], SLOT)
        self.half = app.steady(DISPLAY_BOX)
        self.mouse.drag(COIN["50c"], SLOT)
        self.one = app.steady(DISPLAY_BOX)
        self.mouse.click(MONEY_BACK)

    def display(self):
        return self.app.look(DISPLAY_BOX)

    def shows(self, picture, what):
        # A busy machine can hold the display's tick back for seconds; a
        # wrong amount never turns into this one, however long the wait.
        wait_for(what, lambda: self.display() == picture)
        if self.app.steady(DISPLAY_BOX) != picture:  # a tick later, still
            fail(what + " did not stay")

    def pay(self, coin, picture, what):
        self.mouse.drag(COIN[coin], SLOT)
        self.shows(picture, what)


def held_selection_comes_up(run, hold, other, lift):
    """`hold` presses Grape, `other` does its part, `lift` lets go: the
    display shows the credit again and Grape is drawn up."""
    run.pay("1d", run.one, "the display showing the $1.00 paid")
    hold(selection_middle(GRAPE))
    wait_for("Grape's price on the display", lambda: run.display() != run.one)
    other()
    run.app.handled()  # before the lift
    lift()
    run.shows(run.one, "the credit back on the display")
    run.mouse.move(BARE)  # no hover on the selection
    wait_for("Grape drawn up", lambda: run.app.look(selection_face(GRAPE)) == run.up)
    # The machine goes on: a coin is shown, Money Back pays it all back.
    run.mouse.drag(COIN["50c"], SLOT)
    wait_for("$1.50 on the display", lambda: run.display() not in (run.one, run.half))
    run.mouse.click(MONEY_BACK)
    run.pay("50c", run.half, "$0.50 alone after Money Back")


def finger_drag_with_mouse_moving(run):
    """A finger drags 50 cent onto the slot while the mouse moves about."""
    run.pay("50c", run.half, "the display showing the $0.50 paid")
    run.touch.drag(COIN["50c"], SLOT, release=False)
    for point in (BARE, (500, 300), STAND, BARE):
        run.mouse.move(point)
    run.touch.up()
    run.shows(run.one, "the finger's coin credited")


def drag_ended_by_another_press(run, start, other, lift, where):
    """Another input's press ends a drag at once: the pointer is restored
    before the drag's own input lets go, and that drops nothing."""
    s = run.s
    run.pay("50c", run.half, "the display showing the $0.50 paid")
    start()
    wait_for("the drag's pointer", lambda: s.pointer_image() != run.arrow)
    other()
    run.mouse.move(where)
    # Restored before the drag's own input lets go: that is what "at once"
    # means here, whatever time a busy machine takes to get there.
    wait_for("the pointer restored at once", lambda: s.pointer_image() == run.arrow)
    lift()
    run.app.handled()
    if where == MONEY_BACK:  # paid back: the next coin is all the credit
        run.pay("50c", run.half, "only the next coin credited")
    else:
        run.pay("50c", run.one, "only the mouse's coins credited")


def held(pointer):
    """A press of `pointer` held at a point."""
    return lambda point: (pointer.move(point), pointer.down())


CASES = [
    ("held selection: a finger holds, the mouse clicks the bare panel",
     lambda r: held_selection_comes_up(r, r.touch.down, lambda: r.mouse.click(BARE), r.touch.up)),
    ("held selection: the mouse holds, a finger drags a coin and the mouse comes up",
     lambda r: held_selection_comes_up(
         r, held(r.mouse), lambda: r.touch.drag(COIN["5c"], STAND, release=False),
         lambda: (r.mouse.up(), r.touch.up()))),
    ("held selection: a finger holds, the mouse drags a coin",
     lambda r: held_selection_comes_up(r, r.touch.down, lambda: r.mouse.drag(COIN["5c"], STAND),
                                       r.touch.up)),
    ("held selection: one pointer holds, the other clicks",
     lambda r: held_selection_comes_up(r, held(r.mouse), lambda: r.second.click(BARE),
                                       r.mouse.up)),
    ("held selection: the second pointer holds, the first clicks",
     lambda r: held_selection_comes_up(r, held(r.second), lambda: r.mouse.click(BARE),
                                       r.second.up)),
    ("coin drag: a finger drags, the mouse moves", finger_drag_with_mouse_moving),
    ("coin drag: the mouse drags, a finger taps",
     lambda r: drag_ended_by_another_press(
         r, lambda: r.mouse.drag(COIN["50c"], SLOT, release=False),
         lambda: (r.touch.down(BARE), r.touch.up()), r.mouse.up, SLOT)),
    ("coin drag: a finger drags, the mouse clicks Money Back",
     lambda r: drag_ended_by_another_press(
         r, lambda: r.touch.drag(COIN["50c"], SLOT, release=False),
         lambda: r.mouse.click(MONEY_BACK), r.touch.up, MONEY_BACK)),
    ("coin drag: the first pointer drags, the second clicks",
     lambda r: drag_ended_by_another_press(
         r, lambda: r.mouse.drag(COIN["50c"], SLOT, release=False),
         lambda: r.second.click(BARE), r.mouse.up, SLOT)),
]


def test():
    if len(sys.argv) != 2:
        sys.exit("usage: two-inputs.py PROGRAM")
    failures = []
    with Session() as s:
        second = SecondPointer(s.name)  # before the program starts, as a desktop has it
        for name, case in CASES:
            run = Run(s, second)
            try:
                run.start(sys.argv[1])
                case(run)
                if not run.app.running():
                    fail("the program ended: " + run.app.output())
                run.app.close()
                status = run.app.exit_status()
                if status != 0:
                    fail(f"the program ended with status {status}: {run.app.output()}")
                print(name + ": ok")
            except Failure as failure:
                failures.append(f"{name}: {failure}")
                if run.app is not None:
                    for release in (run.touch.up, run.mouse.up, second.up):
                        release()
                    run.app.end()
        second.close()
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    if failures:
        fail(f"{len(failures)} of {len(CASES)} cases failed")


if __name__ == "__main__":
    main(test)
