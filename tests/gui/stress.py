#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""Thousands of real input events in a seeded random order: fast clicks with
every mouse button on the selections and Money Back, coins and the can
dragged and let go anywhere (slot, stand, buttons, display, bare panel,
outside the window), presses held across display ticks, Money Back from the
keyboard while a selection is held down, and the desktop taking the pointer
in the middle of a drag or a held selection: the change box's context menu
opened by the Menu key, the window unmapped and mapped again, another
program's window over the slot; meanwhile a finger on a touch screen and a
second pointer tap, hold and drag (stress-inputs.py). Afterwards the machine
must still work: it pays back, takes a known payment, sells from the first
selection that has cans left (the random input may have sold some out) and
shows the right change, drops the can into the tray, pays back from the
keyboard, and ends with status 0 when its window is closed.

What the change box and the display look like for the known payment is
taken first from a fresh run of the same program, and the boxes after the
random input must match those pictures pixel for pixel.

Usage: stress.py PROGRAM LAYOUT_FILE [MINIMUM_EVENTS]
"""
import hashlib
import os
import random
import sys
import time

from Xlib import X, XK, display as xdisplay
from Xlib.ext import xtest

from harness import BARE, Failure, Layout, Session, fail, free_port, main, settled, wait_for

SEED = 12345
# The change each selection gives on $2.50.
CHANGE_ON_250 = {9: "0.10", 0: "0.70", 1: "0.50"}


class Input:
    """The random input, generated first and sent afterwards: each step a
    tuple ("move", x, y), ("down", b), ("up", b), ("keys", names),
    ("pause", s), ("window", mapped) or ("cover", mapped). It counts the X
    input events it makes: a pointer move, a button press or release is one,
    a key two (down and up), a modifier two more."""

    def __init__(self, layout, seed):
        self.layout = layout
        self.rng = random.Random(seed)
        self.steps = []
        self.events = 0
        self.holds = 0
        self.interruptions = 0

    # --- steps ---
    def move(self, point):
        self.steps.append(("move",) + tuple(point))
        self.events += 1

    def down(self, button):
        self.steps.append(("down", button))
        self.events += 1

    def up(self, button):
        self.steps.append(("up", button))
        self.events += 1

    def keys(self, *names):
        self.steps.append(("keys", names))
        self.events += sum(4 if "+" in name else 2 for name in names)

    def pause(self, seconds):
        self.steps.append(("pause", seconds))

    # --- where ---
    def inside(self, box):
        x, y, w, h = box
        return (x + self.rng.randrange(w), y + self.rng.randrange(h))

    def shrunk(self, name, by):
        x, y, w, h = self.layout.box(name)
        return (x + by, y + by, w - 2 * by, h - 2 * by)

    def on_selection(self, index):
        return self.inside(self.shrunk(f"cmdOrder({index})", 2))

    def on_money_back(self):
        return self.inside(self.shrunk("cmdMoneyBack", 2))

    def on_coin(self, index):  # the middle half of the coin
        x, y, w, h = self.layout.box(self.layout.coins[index])
        return self.inside((x + w // 4, y + h // 4, w // 2, h // 2))

    def on_can(self):  # its lowest row when at rest, or anywhere in the tray
        if self.rng.randrange(2):
            return self.inside((81, 462, 117, 1))
        return self.inside((81, 467, 117, 62))

    def on_bare(self):
        return self.inside([(553, 0, 5, 533),  # right of the coins
                            (302, 44, 170, 26),  # between the display and the slot
                            (8, 465, 40, 66),  # left of the tray
                            (258, 465, 36, 66)][self.rng.randrange(4)])  # right of the tray

    def outside(self):  # a point of the screen off the window
        return self.inside([(-60, -60, 680, 50), (-60, 543, 680, 50), (-60, 0, 50, 533),
                            (569, 0, 50, 533)][self.rng.randrange(4)])

    def anywhere(self):  # where a drag goes or ends
        roll = self.rng.randrange(100)
        if roll < 30:
            return self.inside(self.shrunk("imgSlot", 2))
        if roll < 40:
            return self.inside(self.shrunk("Image1", 2))
        if roll < 50:
            return self.on_selection(self.rng.randrange(10))
        if roll < 54:
            return self.on_money_back()
        if roll < 62:
            return self.inside(self.shrunk("lblDisplay", 2))
        if roll < 67:
            return self.inside(self.shrunk("txtChange", 2))
        if roll < 73:
            return self.on_coin(self.rng.randrange(6))
        if roll < 83:
            return self.on_bare()
        if roll < 88:
            return self.on_can()
        return self.outside()

    # --- actions ---
    def drag(self, what):  # coin 0..5, or the can (6)
        self.move(self.on_coin(what) if what < 6 else self.on_can())
        self.down(1)
        for _ in range(self.rng.randrange(7)):
            self.move(self.anywhere())
            roll = self.rng.randrange(40)
            if roll == 0:
                self.keys("Escape")  # called off
            elif roll == 1:
                self.keys("Tab")
            elif roll == 2:  # another button pressed and let go on the way
                other = self.rng.randrange(2) + 2
                self.down(other)
                self.up(other)
        self.move(self.anywhere())
        self.up(1)

    def click(self, what):  # one to three fast clicks on selection `what`, Money Back for 10
        self.move(self.on_selection(what) if what < 10 else self.on_money_back())
        button = self.rng.randrange(3) + 1
        roll = self.rng.randrange(8)
        for _ in range(3 if roll == 0 else 2 if roll == 1 else 1):
            self.down(button)
            self.up(button)
        if self.rng.randrange(12) == 0:  # a chord: a second button while the first is down
            other = button % 3 + 1
            self.down(button)
            self.down(other)
            self.up(button)
            self.up(other)

    def keyboard_money_back(self, selection, pause=None):
        """The selection held with a mouse button while Tab walks the focus
        from it to Money Back and Space or Return pays the credit back."""
        self.move(self.on_selection(selection))
        button = self.rng.randrange(3) + 1
        self.down(button)
        self.keys(*["Tab"] * (11 - selection))
        self.keys("space" if self.rng.randrange(2) else "Return")
        if pause:
            self.pause(pause)
        self.up(button)

    def stray_keys(self):
        self.move(self.inside((0, 0, 559, 533)))
        self.keys(["Tab", "shift+Tab", "space", "Return", "Escape", "Tab", "Menu"][
            self.rng.randrange(7)])

    def burst(self):
        for _ in range(self.rng.randrange(16) + 5):
            self.move(self.outside() if self.rng.randrange(5) == 0 else
                      self.inside((0, 0, 559, 533)))

    def close_menu(self):  # by Escape or a click on the bare panel
        if self.rng.randrange(2):
            self.keys("Escape")
        else:
            self.move(self.on_bare())
            self.down(1)
            self.up(1)

    def interrupted(self):
        """The desktop takes the pointer from a drag or a held selection."""
        self.interruptions += 1
        roll = self.rng.randrange(4)
        if roll == 0:  # the change box focused, a coin dragged and the Menu key
            self.move(self.inside(self.shrunk("txtChange", 2)))
            self.down(1)
            self.up(1)
            self.move(self.on_coin(self.rng.randrange(6)))
            self.down(1)
            self.move(self.anywhere())
            self.keys("Menu")
            self.move(self.anywhere())
            self.up(1)
            self.close_menu()
        elif roll == 1:  # a selection held, Tab to the change box and the Menu key
            selection = self.rng.randrange(10)
            self.move(self.on_selection(selection))
            button = self.rng.randrange(3) + 1
            self.down(button)
            self.keys(*["Tab"] * (10 - selection), "Menu")
            self.up(button)
            self.close_menu()
        elif roll == 2:  # the window unmapped with a coin or a selection pressed
            if self.rng.randrange(2):
                self.move(self.on_coin(self.rng.randrange(6)))
                self.down(1)
                self.move(self.anywhere())
                button = 1
            else:
                self.move(self.on_selection(self.rng.randrange(10)))
                button = self.rng.randrange(3) + 1
                self.down(button)
            self.steps.append(("window", False))
            self.up(button)
            self.steps.append(("window", True))
        else:  # another program's window over the slot during a drag
            self.steps.append(("cover", True))
            self.drag(self.rng.randrange(7))
            self.steps.append(("cover", False))

    def hold(self):
        """Presses held across display ticks: few, they cost time."""
        self.holds += 1
        button = self.rng.randrange(3) + 1
        kind = self.holds % 6
        slot = self.layout.centre("imgSlot")
        if kind == 0:  # a selection held down: the display shows its price and stops
            self.move(self.on_selection(self.rng.randrange(10)))
            self.down(button)
            self.pause(0.6)
            self.up(button)
        elif kind == 1:  # a coin held over the slot
            self.move(self.on_coin(self.rng.randrange(6)))
            self.down(1)
            self.move(slot)
            self.pause(0.6)
            self.up(1)
        elif kind == 2:  # Money Back held down
            self.move(self.on_money_back())
            self.down(button)
            self.pause(0.6)
            self.up(button)
        elif kind == 3:  # Money Back from the keyboard, the selection held on after it
            self.keyboard_money_back(self.rng.randrange(10), 0.6)
        elif kind == 4:  # the can held over the stand
            self.move(self.on_can())
            self.down(1)
            self.move(self.inside(self.shrunk("Image1", 2)))
            self.pause(0.6)
            self.up(1)
        else:  # a coin held outside the window, then let go on the slot
            self.move(self.on_coin(self.rng.randrange(6)))
            self.down(1)
            self.move(self.outside())
            self.pause(0.6)
            self.move(slot)
            self.up(1)

    def generate(self, minimum):
        actions = 0
        while self.events < minimum:
            actions += 1
            if actions % 250 == 0:
                self.hold()
                continue
            roll = self.rng.randrange(100)
            if roll < 33:
                self.click(self.rng.randrange(10))
            elif roll < 38:
                self.click(10)
            elif roll < 70:
                self.drag(self.rng.randrange(6))
            elif roll < 76:
                self.drag(6)
            elif roll < 85:
                self.keyboard_money_back(self.rng.randrange(10))
            elif roll < 92:
                self.stray_keys()
            elif roll < 95:
                self.interrupted()
            else:
                self.burst()
        # Every action lets go of what it pressed; a menu the Menu key opened
        # last is closed; end with the pointer at rest.
        self.keys("Escape")
        self.move(BARE)
        self.down(1)
        self.up(1)
        return actions


def test():
    program, layout = sys.argv[1], Layout(sys.argv[2])
    minimum = int(sys.argv[3]) if len(sys.argv) > 3 else 15000
    layout.coins = ["img5c", "img10c", "img20c", "img50c", "img1d", "img2d"]
    change_box = layout.box("txtChange")
    display_box = layout.box("lblDisplay")
    can = layout.box("imgCan")
    can_in_tray = (can[0], 467, can[2], can[3])
    slot = layout.centre("imgSlot")

    with Session() as s:
        d = s.display
        app = None

        def at(point):
            s.move(*app.point(*point))

        def click(point, button=1):
            at(point)
            s.button(True, button)
            s.button(False, button)

        def pay(*coins):  # drags each coin onto the slot in ten steps
            for coin in coins:
                app.drag(layout.centre(coin), slot, steps=10)

        def crop(box, shot=None):
            x, y, w, h = box
            return [row[x:x + w] for row in (shot or app.shot()).rows[y:y + h]]

        def change_shown():
            return app.shot().count(change_box, "red") > 40

        def steady(box, gap=0.6, timeout=10):
            return settled("the picture to settle", lambda: crop(box), gap, timeout)

        ref = {}

        # --- The reference pictures, from a fresh run ---------------------
        app = s.start_app(program)
        if app.shot().count((52, 462, 201, 63), "red"):
            fail("something red lies in the tray before any sale")
        at(BARE)
        arrow = wait_for("a pointer image", s.pointer_image)
        click(layout.centre("cmdMoneyBack"))  # Money Back on no credit: $0.00
        wait_for("Money Back's $0.00", change_shown)
        ref["change-0.00"] = crop(change_box)
        previous = "0.00"
        for selection in (9, 8, 1, 0):
            pay("img2d", "img50c")
            shown = steady(display_box)  # the display holds the credit once both coins are in
            if selection == 9:
                if app.shot().count((400, 8, 140, 33), "green") >= 30:
                    fail("the display shows more than a credit")
                ref["display-2.50"] = shown
            elif shown != ref["display-2.50"]:
                fail("the credit looks different from the first $2.50")
            amount = CHANGE_ON_250.get(selection, "0.30")
            at(layout.centre(f"cmdOrder({selection})"))
            s.button(True)
            wait_for(f"selection {selection} to sell for $2.50",
                     lambda: change_shown() and crop(change_box) != ref["change-" + previous])
            ref["change-" + amount] = crop(change_box)
            s.button(False)
            previous = amount
            if selection == 9:
                wait_for("the first can in the tray",
                         lambda: app.shot().count((80, 467, 119, 58), "red") > 1500)
                ref["can-in-tray"] = steady(can_in_tray, gap=0.3)
        # Selection 0 sold out (its first can went above): how the display says so.
        for _ in range(9):
            app.drag(layout.centre("img2d"), slot, steps=2)
            click(layout.centre("cmdOrder(0)"))
        at(layout.centre("cmdOrder(0)"))
        s.button(True)
        ref["display-sold-out"] = steady(display_box)
        if app.shot().count((400, 8, 140, 33), "green") <= 30:
            fail("selection 0 is not sold out after ten sales (the display shows a short text)")
        s.button(False)
        app.close()
        if app.exit_status(10) != 0:
            fail(f"the first run ended with status {app.exit_status()}: {app.output()}")

        # --- The random input ----------------------------------------------
        # A finger on a touch screen (Qt's TUIO plugin) and a second X master
        # pointer, made before the program starts as a desktop has it, play along.
        port = free_port()
        cue = s.path("inputs")
        others = s.spawn([sys.executable, os.path.join(os.path.dirname(__file__), "stress-inputs.py"),
                          str(port), str(SEED), os.environ.get("OTHER_ACTIONS", "120"), cue],
                         "inputs.log", env=s.env())
        wait_for("the second master pointer", lambda: os.path.exists(cue + ".ready"))
        app = s.start_app(program, touch=port)
        app.focus()
        # The other program's window, shown over the slot only now and then.
        other = xdisplay.Display(s.name)
        left, top = app.point(330, 60)
        cover = other.screen().root.create_window(left, top, 120, 50, 0,
                                                  other.screen().root_depth,
                                                  background_pixel=0x808080,
                                                  override_redirect=True)
        other.sync()

        script = Input(layout, SEED)
        actions = script.generate(minimum)
        digest = hashlib.sha1(repr(script.steps).encode()).hexdigest()[:12]
        print(f"generated {script.events} input events in {actions} actions ({script.holds} held "
              f"across ticks, {script.interruptions} cut short by a menu, an unmap or a covering "
              f"window), input {digest}")

        def keycode(name):
            return d.keysym_to_keycode(XK.string_to_keysym("Shift_L" if name == "shift" else name))

        def mapped(window, connection, yes):
            if yes:
                window.map()
                window.configure(stack_mode=X.Above)
            else:
                window.unmap()
            connection.sync()
            state = X.IsViewable if yes else X.IsUnmapped
            wait_for("a window to be mapped" if yes else "a window to be unmapped",
                     lambda: window.get_attributes().map_state == state)

        started = time.monotonic()
        origin = app.point(0, 0)
        with open(cue + ".where", "w") as where:
            where.write(f"{origin[0]} {origin[1]} {layout.width} {layout.height}\n")
        os.rename(cue + ".where", cue)
        for n, step in enumerate(script.steps):
            kind = step[0]
            if kind == "move":
                xtest.fake_input(d, X.MotionNotify, x=origin[0] + step[1], y=origin[1] + step[2])
            elif kind in ("down", "up"):
                xtest.fake_input(d, X.ButtonPress if kind == "down" else X.ButtonRelease, step[1])
            elif kind == "keys":
                for name in step[1]:
                    names = name.split("+")
                    for part in names:
                        xtest.fake_input(d, X.KeyPress, keycode(part))
                    for part in reversed(names):
                        xtest.fake_input(d, X.KeyRelease, keycode(part))
            elif kind == "pause":
                d.sync()
                time.sleep(step[1])
            elif kind == "window":
                d.sync()
                mapped(app.window, d, step[1])
            elif kind == "cover":
                d.sync()
                mapped(cover, other, step[1])
            if n % 200 == 0:
                d.sync()
                if not app.running():
                    fail(f"the program died during the random input: {app.output()}")
        d.sync()
        print(f"sent them in {int((time.monotonic() - started) * 1000)} ms")
        try:
            others.wait(120)
        except Exception:
            fail("the finger and the second pointer did not end")
        if others.returncode != 0:
            fail("the finger and the second pointer did not play their part: " +
                 open(s.path("inputs.log")).read())
        print(f"the finger and the second pointer ended "
              f"{int((time.monotonic() - started) * 1000)} ms after the start")
        cover.destroy()
        other.close()

        # --- Afterwards: still whole? ---------------------------------------
        # No drag is left going: the pointer on the bare panel is the plain arrow.
        wait_for("the arrow after the random input", lambda: s.pointer_image() == arrow,
                 timeout=60)
        if not app.running():
            fail("the program died: " + app.output())
        # Money Back twice: whatever the credit was, then nothing.
        click(layout.centre("cmdMoneyBack"))
        click(layout.centre("cmdMoneyBack"))
        wait_for("Money Back twice to leave $0.00 in the change box",
                 lambda: crop(change_box) == ref["change-0.00"], timeout=20)
        pay("img2d", "img50c")
        if steady(display_box, timeout=20) != ref["display-2.50"]:
            fail("the display does not show the $2.50 just paid")
        print(f"the program had handled all of it {int((time.monotonic() - started) * 1000)} ms "
              "after the start")

        sold = None
        for selection in (9, 8, 7, 6, 5, 4, 3, 2, 1, 0):
            expected = CHANGE_ON_250.get(selection, "0.30")
            at(layout.centre(f"cmdOrder({selection})"))
            s.button(True)

            def sold_or_out():
                shot = app.shot()
                if crop(change_box, shot) != ref["change-0.00"]:
                    return ("sold", shot)
                if crop(display_box, shot) == ref["display-sold-out"]:
                    return ("out", shot)
                return None
            outcome, shot = wait_for(f"selection {selection} to sell or say it is sold out",
                                     sold_or_out, timeout=20)
            if outcome == "out":
                s.button(False)
                print(f"selection {selection} is sold out")
                wait_for("the credit again after a sold-out selection",
                         lambda: crop(display_box) == ref["display-2.50"], timeout=20)
                continue
            if crop(change_box, shot) != ref["change-" + expected]:
                fail(f"selection {selection} sold on $2.50 but the change box does not show "
                     f"${expected}")
            falling = ("already at rest in the first look"
                       if crop(can_in_tray, shot) == ref["can-in-tray"] else "seen falling")
            s.button(False)
            sold = selection
            break
        if sold is None:
            print("every selection is sold out: no sale to check")
            click(layout.centre("cmdMoneyBack"))
            wait_for("the $2.50 paid back", lambda: crop(change_box) != ref["change-0.00"],
                     timeout=20)
        else:
            print(f"selection {sold} sold on $2.50 with ${expected} change; the can was {falling}")
            wait_for("the can at rest in the tray",
                     lambda: crop(can_in_tray) == ref["can-in-tray"], timeout=20)
            print("the can lies in the tray")

        # Money Back from the keyboard while a selection is held down: Tab
        # walks the focus from the pressed selection to Money Back. The coins
        # paid buy nothing and show in the change box unlike the change before.
        if sold is not None and expected == "0.10":
            coins, refund = ("img20c", "img10c"), "0.30"
        else:
            coins, refund = ("img10c",), "0.10"
        pay(*coins)
        at(layout.centre("cmdOrder(4)"))
        s.button(True, 3)
        for _ in range(7):
            s.key("Tab", True)
            s.key("Tab", False)
        s.key("space", True)
        s.key("space", False)
        try:
            wait_for("the refund", lambda: crop(change_box) == ref["change-" + refund],
                     timeout=20)
        except Failure:
            fail(f"Space on Money Back while selection 4 was held did not pay back ${refund}")
        s.button(False, 3)
        print(f"paid back ${refund} from the keyboard with selection 4 held down")

        # The display goes on ticking.
        before = crop(display_box)
        wait_for("the display to tick", lambda: crop(display_box) != before)
        at(BARE)
        wait_for("the arrow on the bare panel", lambda: s.pointer_image() == arrow)
        if not app.running():
            fail("the program died: " + app.output())
        app.close()
        status = app.exit_status()
        if status != 0:
            fail(f"the program ended with status {status}: {app.output()}")
        print(f"closed with status 0; {script.events} events, "
              f"{int((time.monotonic() - started) * 1000)} ms from the first to the close")
    print("stress: ok")


if __name__ == "__main__":
    main(test)
