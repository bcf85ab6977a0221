#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""The machine played through assistive technology alone: on a private X
server (or a weston nested in it), D-Bus session and accessibility bus, a
screen reader's library (pyatspi, in Debian's python3) walks the window's
accessible tree and buys a drink through it. Prints what it checked; fails
on the first thing that is not as a screen reader user needs it.

On X11, where Qt's GTK platform theme is installed, the program loads it,
as a GNOME desktop's Qt does: GTK then registers an application of its own
under the program's name and process beside the toolkit's.

Usage: a11y.py [--wayland] PROGRAM
"""
import glob
import os
import sys
import time

import pyatspi

from atspi import application, bus_up, main_on_own_bus, pump, text_of, walk
from harness import TITLE, Failure, Session, fail, wait_for, whole_stacks

IDLE = "Vending Machine - Insert Money"
events = []  # (kind, source name, detail) of the events listened to


def heard(what, condition, seconds=5):
    """wait_for, with the events arriving meanwhile."""
    return wait_for(what, condition, seconds, idle=pump)


def actions(node):
    action = node.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def do(node, name):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            if not action.doAction(i):
                fail(f"{node.name}: action {name} refused")
            return
    fail(f"{node.name} offers no {name} action, only {actions(node)}")


def announced(control, text):
    """Whether the screen reader was told that `control` now says `text`."""
    return any(e[0].startswith("object:text-changed:insert") and e[1] == control and e[2] == text
               for e in events)


def on_event(event):
    source = event.source.name if event.source is not None else None
    if source == "" and event.source.parent is not None:
        source = event.source.parent.name  # a text named by what holds it
    events.append((event.type, source, event.any_data))


def listen():
    """From now on the events the test checks are kept in `events`."""
    pyatspi.Registry.registerEventListener(
        on_event, "object:text-changed", "object:property-change:accessible-name",
        "object:property-change:accessible-description")
    print("listening", flush=True)  # the program may start now


def tree(pid):
    """The window's frame, its nodes checked; returns the nodes."""
    app = heard("the program on the accessibility bus", lambda: application(pid), 20)
    frames = [app.getChildAtIndex(i) for i in range(app.childCount)]
    frame = next((f for f in frames if f.getRole() == pyatspi.ROLE_FRAME), None)
    if frame is None or frame.name != TITLE:
        fail(f"no frame named {TITLE!r}: {[(f.getRoleName(), f.name) for f in frames]}")
    print("window: a frame named by its title")

    # Every node has a name, or is a text that says something.
    def unnamed_nodes():
        return [n.getRoleName() for n in walk(frame)
                if not n.name and not ("Text" in pyatspi.listInterfaces(n) and text_of(n))]

    deadline = time.monotonic() + 10
    while unnamed_nodes() and time.monotonic() < deadline:
        pump(0.05)
    if unnamed_nodes():
        fail(f"unnamed nodes: {unnamed_nodes()}")
    pump(1)  # past the first frame and what follows it
    renamed = [e[:2] for e in events if e[0].startswith("object:property-change")]
    if renamed:
        fail(f"{len(renamed)} name or description changes since the start: {renamed[:5]}")
    nodes = list(walk(frame))
    width, height = frame.queryComponent().getSize()
    fx, fy = frame.queryComponent().getPosition(pyatspi.DESKTOP_COORDS)
    for node in nodes[1:]:
        x, y = node.queryComponent().getPosition(pyatspi.DESKTOP_COORDS)
        w, h = node.queryComponent().getSize()
        if x + w <= fx or y + h <= fy or x >= fx + width or y >= fy + height:
            fail(f"{node.name!r} lies outside the window")
    print(f"tree: {len(nodes)} nodes, every one named and on the window, none renamed")
    return nodes


def play(nodes):
    by_name = {n.name: n for n in nodes}
    display = by_name.get("Display")
    if display is not None:
        if "Text" in pyatspi.listInterfaces(display) or display.childCount != 1:
            fail("the display is not a status bar holding one text")
        display = display.getChildAtIndex(0)  # what it says
    change = by_name.get("Change")
    money_back = by_name.get("Money Back")
    lemon = by_name.get("Lemon, $2.00")
    coins = {name: by_name.get(name) for name in ("5 cent", "10 cent", "20 cent", "50 cent",
                                                  "1 dollar", "2 dollar")}
    if None in (display, change, money_back, lemon) or None in coins.values():
        fail(f"controls missing from the tree: {sorted(by_name)}")
    for key, (name, coin) in enumerate(coins.items(), start=1):
        action = coin.queryAction()
        bindings = [action.getKeyBinding(i) for i in range(action.nActions)
                    if action.getName(i) == "Insert"]
        if bindings != [str(key)]:
            fail(f"coin {name} offers {actions(coin)}, the Insert key {bindings}")

    can = by_name.get("Can")
    if can is None or can.getState().contains(pyatspi.STATE_SHOWING):
        fail("the can waiting out of sight is exposed as showing")
    controllers = [(n.name, r.getRelationType()) for n in nodes for r in n.getRelationSet()
                   if r.getRelationType() in (pyatspi.RELATION_CONTROLLER_FOR,
                                              pyatspi.RELATION_CONTROLLED_BY)]
    if controllers:
        fail(f"controls are told to control others: {controllers}")
    hints = [n.description for n in nodes if "action" in n.description]
    if hints:
        fail(f"descriptions send the user to actions: {hints}")
    print("the can out of sight, no controller relations, descriptions without actions")

    labels = [r for r in change.getRelationSet()
              if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
    if not labels or labels[0].getTarget(0).name != "Take your change:":
        fail("the change box is not labelled by \"Take your change:\"")
    print("change box: labelled by \"Take your change:\"")

    # Idle: the display reads the whole message, keeps its name and says
    # nothing new while the message scrolls (three ticks and more).
    if text_of(display) != IDLE:
        fail(f"the display reads {text_of(display)!r}")
    names = set()
    for _ in range(8):
        names.add(display.parent.name)
        pump(0.25)
    names.add(display.parent.name)
    if names != {"Display"}:
        fail(f"the display's name changed: {names}")
    scrolling = [e for e in events if e[1] == "Display"]
    if scrolling:
        fail(f"the scrolling idle message was announced: {scrolling}")
    print("display: named \"Display\" across ticks, silent while the idle message scrolls")

    # Pay $2.50 through the coins' actions and read the credit from the display.
    do(coins["2 dollar"], "Insert")
    do(coins["50 cent"], "Insert")
    heard("the credit on the display", lambda: text_of(display) == "$2.50")
    heard("the credit announced", lambda: announced("Display", "$2.50"))
    print("paid $2.50 through Insert actions; the display reads and announces $2.50")

    # Buy through a selection's Press action: the change box reads the change
    # and announces it.
    events.clear()
    do(lemon, "Press")
    heard("the change", lambda: text_of(change) == "$0.50")
    heard("the change announced", lambda: announced("Change", "$0.50"))
    heard("the display back at the idle message", lambda: text_of(display) == IDLE, 10)
    if display.parent.name != "Display":
        fail(f"the display's name became {display.parent.name!r}")
    print("bought Lemon through its Press action: change $0.50 read and announced")

    # Money Back through its Press action, twice: the second refund pays the
    # same $0.00 as the first and must be told all the same.
    do(coins["1 dollar"], "Insert")
    do(coins["20 cent"], "Insert")
    heard("the credit on the display", lambda: text_of(display) == "$1.20")
    do(money_back, "Press")
    heard("the refund", lambda: text_of(change) == "$1.20")
    for attempt in range(2):
        events.clear()
        do(money_back, "Press")
        heard("the refund of nothing", lambda: text_of(change) == "$0.00")
        heard("the refund of nothing announced", lambda: announced("Change", "$0.00"))
    print("Money Back through its Press action: $1.20, then $0.00 twice, each announced")

    # What any client on the bus may ask, at the edges: a point in each
    # coordinate type, a selection running past both ends.
    for node in (display, change):
        for kind in (pyatspi.DESKTOP_COORDS, pyatspi.WINDOW_COORDS):
            node.queryText().getOffsetAtPoint(10, 10, kind)
    change.queryText().setSelection(0, -1, 2147483647)
    change.queryText().setSelection(0, 2147483647, -2147483648)
    do(coins["5 cent"], "Insert")  # the program still runs, and answers
    heard("the credit after points and selections at the edges",
          lambda: text_of(display) == "$0.05")
    print("points in screen and window coordinates, selections past the ends: answered")

    renamed = [e for e in events if e[0].startswith("object:property-change")]
    if renamed or display.parent.name != "Display":
        fail(f"controls were renamed or described anew: {renamed}")
    print("a purchase through assistive technology: ok")


def test():
    args = sys.argv[1:]
    wayland = args[:1] == ["--wayland"]
    program = args[-1]
    with Session() as s:
        s.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], "bus.log",
                env=s.env())
        # The bus launcher says on this X server where the bus lies.
        os.environ["DISPLAY"] = s.name
        wait_for("the accessibility bus", bus_up)
        # Listening before the program starts, to hear all it says.
        listen()
        # The toolkit then talks to the bus without waiting for a screen
        # reader to ask for it.
        always = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
        if wayland:
            env = s.start_weston(800, 700)
            env.update(always)
            env["LC_ALL"] = os.environ.get("LC_ALL", "en_US.UTF-8")
            app = s.start_client(program, whole_stacks(env))
        else:
            if glob.glob("/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so"):
                always["QT_QPA_PLATFORMTHEME"] = "gtk3"
                print("with the gtk3 platform theme, as on a GNOME desktop")
            app = s.start_app(program, env=always)
        try:
            play(tree(app.process.pid))
        except Failure as failure:
            fail(f"{failure} (program output: {app.output()})")


if __name__ == "__main__":
    main_on_own_bus(test)
