# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""Plays the vending machine through AT-SPI only, as a screen reader would.

Usage: a11y-play.py WINDOW_TITLE. Prints what it checked; exits non-zero on
the first thing that is not as a screen reader user needs it.
"""
import sys
import time

import pyatspi
from gi.repository import GLib

TITLE = sys.argv[1]
IDLE = "Vending Machine - Insert Money"
events = []  # (kind, source name, detail) of the events listened to


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def pump(seconds):
    """Lets events arrive for `seconds`."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not context.iteration(False):
            time.sleep(0.01)


def wait_for(what, condition, seconds=5):
    """Polls `condition` until it gives something true, or fails."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        pump(0.05)
    fail("timed out waiting for " + what)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "vending-machine":
            return app
    return None


def walk(node):
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i))


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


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


pyatspi.Registry.registerEventListener(
    on_event, "object:text-changed", "object:property-change:accessible-name",
    "object:property-change:accessible-description")
print("listening", flush=True)  # the program may start now

app = wait_for("the program on the accessibility bus", application, 20)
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

by_name = {n.name: n for n in nodes}
display = by_name.get("Display")
if display is not None:
    if "Text" in pyatspi.listInterfaces(display) or display.childCount != 1:
        fail("the display is not a status bar holding one text")
    display = display.getChildAtIndex(0)  # what it says
    by_name["Display"] = display.parent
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

# Idle: the display reads the whole message, keeps its name and says nothing
# new while the message scrolls (three ticks and more).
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
wait_for("the credit on the display", lambda: text_of(display) == "$2.50")
wait_for("the credit announced", lambda: announced("Display", "$2.50"))
print("paid $2.50 through Insert actions; the display reads and announces $2.50")

# Buy through a selection's Press action: the change box reads the change
# and announces it.
events.clear()
do(lemon, "Press")
wait_for("the change", lambda: text_of(change) == "$0.50")
wait_for("the change announced", lambda: announced("Change", "$0.50"))
wait_for("the display back at the idle message", lambda: text_of(display) == IDLE, 3)
if display.parent.name != "Display":
    fail(f"the display's name became {display.parent.name!r}")
print("bought Lemon through its Press action: change $0.50 read and announced")

# Money Back through its Press action, twice: the second refund pays the
# same $0.00 as the first and must be told all the same.
do(coins["1 dollar"], "Insert")
do(coins["20 cent"], "Insert")
wait_for("the credit on the display", lambda: text_of(display) == "$1.20")
do(money_back, "Press")
wait_for("the refund", lambda: text_of(change) == "$1.20")
for attempt in range(2):
    events.clear()
    do(money_back, "Press")
    wait_for("the refund of nothing", lambda: text_of(change) == "$0.00")
    wait_for("the refund of nothing announced", lambda: announced("Change", "$0.00"))
print("Money Back through its Press action: $1.20, then $0.00 twice, each announced")

renamed = [e for e in events if e[0].startswith("object:property-change")]
if renamed or display.parent.name != "Display":
    fail(f"controls were renamed or described anew: {renamed}")
print("a purchase through assistive technology: ok")
