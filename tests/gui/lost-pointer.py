#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""The desktop takes the pointer in the middle of a drag or a held
selection: the change box's context menu opened with the Menu key (it takes
the release), the window unmapped and mapped again. The drag must end with
nothing dropped and the next coin dragged must be the one credited; the held
selection must come up, so that the display shows the credit again. And a
coin let go over the slot while another program's window covers it drops
nothing.

Usage: lost-pointer.py PROGRAM LAYOUT_FILE
"""
import sys

from Xlib import X, display as xdisplay

from harness import BARE, Failure, Layout, Session, fail, main, wait_for



def test():
    program, layout = sys.argv[1], Layout(sys.argv[2])
    slot = layout.centre("imgSlot")
    change = layout.centre("txtChange")
    display = layout.box("lblDisplay")
    held = layout.centre("cmdOrder(9)")
    problems = []

    def problem(text):
        print("FAIL:", text, file=sys.stderr)
        problems.append(text)

    with Session() as s:
        app = None

        def fresh():
            nonlocal app
            if app:
                app.close()
                if app.exit_status() != 0:
                    fail(f"the program ended with status {app.exit_status()}: {app.output()}")
            s.button(False, 1)
            s.button(False, 3)
            app = s.start_app(program)
            app.focus()
            return app

        def at(point):
            s.move(*app.point(*point))

        def grab(coin):  # the button down on the coin, then halfway and onto the slot
            start = layout.centre(coin)
            at(start)
            s.button(True)
            at(((start[0] + slot[0]) // 2, (start[1] + slot[1]) // 2))
            at(slot)

        def pay(coin):
            grab(coin)
            s.button(False)

        def click(point, button=1):
            at(point)
            s.button(True, button)
            s.button(False, button)

        def type_key(name):
            s.key(name, True)
            s.key(name, False)

        def looks():
            return app.shot().rows[display[1]:display[1] + display[3]]

        def steady():
            last = None

            def same():
                nonlocal last
                now, last = last, looks()
                return now == last
            wait_for("the display to settle", same, step=0.6)

        def menu_open():
            for child in s.display.screen().root.query_tree().children:
                try:
                    if (child.id != app.window.id and
                            child.get_attributes().map_state == X.IsViewable and
                            "vending-machine" in (child.get_wm_class() or ())):
                        return True
                except Exception:
                    continue
            return False

        def map_state(state):
            if state == X.IsViewable:
                app.window.map()
            else:
                app.window.unmap()
            s.display.sync()
            wait_for("the window to be mapped" if state == X.IsViewable else "the unmap",
                     lambda: app.window.get_attributes().map_state == state)

        def pointer_is_arrow():
            return s.pointer_image() == arrow

        def expect(what, condition, timeout=10.0):
            try:
                wait_for(what, condition, timeout=timeout)
            except Failure:
                problem(what)

        def credit_is(picture, what):
            # The display shows the credit at its next tick, which a busy
            # machine can hold back for longer than a look at a settled
            # display waits: wait for the credit itself. A coin wrongly
            # credited shows another amount, which never becomes this one.
            expect(what, lambda: looks() == picture)

        fresh()
        at(BARE)
        arrow = wait_for("a pointer image", s.pointer_image)
        at(layout.centre("img5c"))
        coin_pointer = wait_for("a coin's pointer",
                                lambda: (image := s.pointer_image()) != arrow and image)
        pay("img5c")  # what 5 cents of credit look like on the display
        steady()
        five_cents = looks()

        # --- A drag cut short --------------------------------------------
        # The Menu key on the focused change box, the dollar over the slot.
        # The release comes once the menu shows, and so goes to the menu; or
        # it comes with the key, before the menu has taken the pointer, and
        # reaches the window while the menu opens.
        for with_key, when in ((False, "once the menu shows"), (True, "with the Menu key")):
            fresh()
            click(change)
            grab("img1d")
            type_key("Menu")
            if with_key:
                s.button(False)
            wait_for("the change box's menu", menu_open)
            if not with_key:
                s.button(False)
            click(BARE)
            wait_for("the menu to close", lambda: not menu_open())
            expect(f"the pointer to be the arrow again after a drag's release {when}",
                   pointer_is_arrow)
            at(layout.centre("img5c"))
            expect(f"the coin's own pointer over a coin after a drag's release {when}",
                   lambda: s.pointer_image() == coin_pointer)
            pay("img5c")
            credit_is(five_cents, f"after the menu opened on a drag, its release {when}, "
                      "the next coin was not the one credited")
            print(f"drag cut short by the context menu, the release {when}: done")

        # The window unmapped and mapped again.
        fresh()
        grab("img1d")
        map_state(X.IsUnmapped)
        s.button(False)
        map_state(X.IsViewable)
        at(BARE)
        expect("the pointer to be the arrow again after the window was unmapped",
               pointer_is_arrow)
        pay("img5c")
        credit_is(five_cents, "after an unmap took a drag's release, the next coin was not "
                  "the one credited")
        print("drag cut short by an unmap: done")

        # --- A held selection cut short (5 cents of credit) ----------------
        # Selection 9 held, Tab to the change box and its menu.
        fresh()
        pay("img5c")
        at(held)
        s.button(True)
        type_key("Tab")
        type_key("Menu")
        wait_for("the change box's menu", menu_open)
        s.button(False)
        click(BARE)
        wait_for("the menu to close", lambda: not menu_open())
        expect("the display back on the credit after the menu took a selection's release",
               lambda: looks() == five_cents)
        print("selection cut short by the context menu: done")

        fresh()
        pay("img5c")
        at(held)
        s.button(True, 3)
        steady()
        map_state(X.IsUnmapped)
        s.button(False, 3)
        map_state(X.IsViewable)
        expect("the display back on the credit after an unmap took a selection's release",
               lambda: looks() == five_cents)
        print("selection cut short by an unmap: done")

        # --- Another program's window over the slot ------------------------
        fresh()
        other = xdisplay.Display(s.name)  # another client of the X server
        x, y, w, h = layout.box("imgSlot")  # the slot and some way around it
        left, top = app.point(x - 10, y - 12)
        root = other.screen().root
        cover = root.create_window(left, top, w + 23, h + 25, 0, other.screen().root_depth,
                                   background_pixel=0x808080, override_redirect=True)
        cover.map()
        other.sync()
        # The program looks at what lies under the release when it handles
        # it, which on a slow machine can come late. So the coin goes first
        # onto the bare panel, and stays there until the pointer shows the
        # drag has begun (over the cover the pointer is the cover's, and
        # says nothing of the drag); and the cover stays until the pointer,
        # moved back onto the panel, shows the drag has ended.
        at(layout.centre("img1d"))
        s.button(True)
        at(BARE)
        expect("the drag's pointer on the way to the slot", lambda: not pointer_is_arrow())
        at(slot)
        s.button(False)
        at(BARE)
        expect("the pointer to be the arrow again after a release over a covering window",
               pointer_is_arrow)
        cover.destroy()
        other.close()
        pay("img5c")
        credit_is(five_cents, "a coin let go over another program's window was credited")
        print("a coin let go over a covering window: done")

        fresh()
        app.close()
        if app.exit_status() != 0:
            fail(f"the program ended with status {app.exit_status()}: {app.output()}")
    if problems:
        fail(f"{len(problems)} of the scenarios failed")
    print("lost pointer: ok")


if __name__ == "__main__":
    main(test)
