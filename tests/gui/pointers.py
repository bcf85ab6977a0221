#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""The pointers where the user sees them, at every density.

On X11 at densities 1, 1.5 and 2 the X server's pointer image (XFixes):
over a coin its icon, 64 device-independent pixels held at its centre, and
during its drag over the bare window the refusing hand, 32 pixels held at
its fingertip (12, 1). Then as a client of weston, nested in the X server,
at an output scale of 2 and at QT_SCALE_FACTOR=2 on an output of scale 1:
the pointer weston draws, found as what changes on the screen when it comes,
must be the coin centred on the real pointer and the hand at its fingertip,
both at full size.

Usage: pointers.py PROGRAM
"""
import sys
import time

from harness import Failure, Session, fail, main, wait_for

COIN = (509 - 8, 357 - 8)  # on the 50-cent coin, a little off its centre
BARE_PATH = [(470, 300), (400, 450), (280, 500)]  # onto the bare window right of the tray
FRAME = (561, 564)  # the Wayland window: its title bar and border around the panel
PANEL_IN_FRAME = (1, 30)


def opaque_box(width, height, pixels):
    """The bounding box (left, top, right, bottom) of the opaque pixels."""
    xs, ys = [], []
    for i, pixel in enumerate(pixels):
        if (pixel >> 24) > 128:
            xs.append(i % width)
            ys.append(i // width)
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def near(a, b, slack):
    return all(abs(p - q) <= slack for p, q in zip(a, b))


def x11(program, scale, problems):
    """Returns the coin's and the refusing hand's opaque boxes relative to
    their hot spots."""
    with Session(screens=["2048x1536x24"]) as session:
        app = session.start_app(program, env={"QT_SCALE_FACTOR": str(scale)})
        x, y, _, _ = app.geometry()

        def at(point):
            return round(x + point[0] * scale), round(y + point[1] * scale)

        def pointer(what, size):
            """The pointer's image once it is `size` pixels wide, or after a
            while whatever it is, and a problem."""
            try:
                return wait_for(what, lambda: (lambda i: i if i[0] == size else None)(
                    session.pointer_image()), timeout=15)
            except Failure:
                image = session.pointer_image()
                problems.append(f"X11 x{scale}: {what}: it is {image[0]}x{image[1]}")
                return image

        session.move(*at(COIN))
        coin = round(64 * scale)
        w, h, hx, hy, pixels = pointer(f"a {coin}-pixel coin pointer", coin)
        box = opaque_box(w, h, pixels)
        coin_box = (box[0] - hx, box[1] - hy, box[2] - hx, box[3] - hy)
        centre = ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2)
        print(f"X11 x{scale}: coin pointer {w}x{h}, hot spot ({hx}, {hy}), "
              f"its picture's centre ({centre[0]:.1f}, {centre[1]:.1f})")
        if h != coin or not near((hx, hy), (w / 2, h / 2), 1) or not near(centre, (hx, hy), 2):
            problems.append(f"X11 x{scale}: the coin pointer is not centred on the pointer")

        session.button(True)
        for point in BARE_PATH:
            session.move(*at(point))
        hand = round(32 * scale)
        w, h, hx, hy, pixels = pointer(f"a {hand}-pixel hand", hand)
        print(f"X11 x{scale}: hand {w}x{h}, hot spot ({hx}, {hy})")
        if not near((hx, hy), (12 * scale, 1 * scale), 1):
            problems.append(f"X11 x{scale}: the hand's hot spot is ({hx}, {hy}), "
                            f"not ({12 * scale}, {1 * scale})")
        session.button(False)
        box = opaque_box(w, h, pixels)
        app.end()
        return coin_box, (box[0] - hx, box[1] - hy, box[2] - hx, box[3] - hy)


def changed_box(before, after, left, top):
    """The box (left, top, right, bottom) of what differs between two grabs."""
    xs, ys = [], []
    for v, (row_b, row_a) in enumerate(zip(before, after)):
        for u, (pb, pa) in enumerate(zip(row_b, row_a)):
            if max(abs(pb[k] - pa[k]) for k in range(3)) > 40:
                xs.append(u)
                ys.append(v)
    if not xs:
        return None
    return left + min(xs), top + min(ys), left + max(xs) + 1, top + max(ys) + 1


def wayland(program, output_scale, toolkit_scale, boxes, problems):
    scale = output_scale * toolkit_scale  # device pixels to the panel's
    name = f"weston --scale={output_scale}" + (
        f", QT_SCALE_FACTOR={toolkit_scale}" if toolkit_scale != 1 else "")
    width, height = FRAME[0] * scale, FRAME[1] * scale
    with Session(screens=[f"{width}x{height}x24"]) as session:
        env = session.start_weston(width // output_scale, height // output_scale, output_scale)
        if toolkit_scale != 1:
            env["QT_SCALE_FACTOR"] = str(toolkit_scale)
        app = session.start_client(program, env)

        def magenta():
            row = session.grab(0, height // 2, width, 1)[0]
            return sum(1 for p in row if p == (255, 0, 255))

        wait_for(f"{name}: the window filling the output",
                 lambda: (app.running() or fail("the program ended: " + app.output())) and
                 magenta() == 0, timeout=30)
        # Weston's pointer follows the X pointer, clamped at the output's
        # edges: two opposite corners bring the two into step.
        session.move(0, 0)
        session.move(width - 1, height - 1)
        away = (2, height - 2)

        def at(point):
            return (round((PANEL_IN_FRAME[0] + point[0]) * scale),
                    round((PANEL_IN_FRAME[1] + point[1]) * scale))

        def seen_at(what, point, size, slack, press=False):
            """What weston's pointer covers at `point`: the box of the change
            from a shot with the pointer away to one with it there, once it
            is the box the pointer covers on X11 or after a while whatever
            it is. The program sets a coin's pointer as the pointer comes
            over it, and the hand as the drag begins, which a busy machine
            can show later than a still screen suggests."""
            px, py = at(point)
            half = size
            left, top = max(0, px - half), max(0, py - half)
            box = (left, top, min(width, px + half) - left, min(height, py + half) - top)
            seen = None
            # The shot with the pointer away is taken again when the
            # pointer never matches: weston may still have shown the last
            # pointer, or the panel not all its controls, when it was taken.
            deadline = time.monotonic() + 45
            while True:
                session.move(*away)
                session.settle(*box)
                before = session.grab(*box)
                if press:
                    session.move(*at(COIN))
                    session.button(True)
                    for step in BARE_PATH:
                        session.move(*at(step))
                else:
                    session.move(px, py)

                def as_on_x11():
                    nonlocal seen
                    found = changed_box(before, session.grab(*box), box[0], box[1])
                    seen = found and (found[0] - px, found[1] - py, found[2] - px, found[3] - py)
                    return seen is not None and near(seen, boxes[what], slack)
                try:
                    wait_for(f"{name}: the {what} pointer", as_on_x11, timeout=8)
                    matched = True
                except Failure:
                    matched = False
                if press:
                    session.button(False)
                if matched or time.monotonic() > deadline:
                    break
            if not seen:
                fail(f"{name}: no pointer seen at {point}")
            return seen

        # The coin's picture lies under its pointer, which hides where the
        # two agree: some slack for that.
        for what, point, size, slack, press in (
                ("coin", COIN, round(64 * scale), 8, False),
                ("hand", BARE_PATH[-1], round(32 * scale) * 2, 2, True)):
            seen = seen_at(what, point, size, slack, press)
            print(f"{name}: the {what} covers {seen} from the pointer; on X11 {boxes[what]}")
            if not near(seen, boxes[what], slack):
                problems.append(f"{name}: the {what} covers {seen} from the pointer, "
                                f"not {boxes[what]}")
        app.end()


def test():
    program = sys.argv[1]
    problems = []
    for scale in (1, 1.5, 2):
        coin, hand = x11(program, scale, problems)
    boxes = {"coin": coin, "hand": hand}  # at scale 2
    wayland(program, 2, 1, boxes, problems)
    wayland(program, 1, 2, boxes, problems)
    if problems:
        fail("; ".join(problems))
    print("pointers on X11 and Wayland: ok")


if __name__ == "__main__":
    main(test)
