#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""The ten selections at every density a desktop offers look like the
window at density 1 enlarged: each selection's box, shrunk back to
device-independent pixels, must match the one at density 1 but for what
resampling changes. A picture drawn at the wrong size (cut off, or too
small) fails it. Densities come from QT_SCALE_FACTOR and from the X
resources' Xft.dpi, as a desktop set to 125 % or 150 % writes it.

Usage: density.py PROGRAM LAYOUT_SOURCE [DENSITY...]
"""
import sys

from harness import Session, fail, layout_boxes, main, wait_for

RUNS = [  # (name, environment, X resources, density)
    ("QT_SCALE_FACTOR=1.25", {"QT_SCALE_FACTOR": "1.25"}, None, 1.25),
    ("QT_SCALE_FACTOR=1.5", {"QT_SCALE_FACTOR": "1.5"}, None, 1.5),
    ("QT_SCALE_FACTOR=1.75", {"QT_SCALE_FACTOR": "1.75"}, None, 1.75),
    ("QT_SCALE_FACTOR=2", {"QT_SCALE_FACTOR": "2"}, None, 2.0),
    ("QT_SCALE_FACTOR=2.5", {"QT_SCALE_FACTOR": "2.5"}, None, 2.5),
    ("QT_SCALE_FACTOR=3", {"QT_SCALE_FACTOR": "3"}, None, 3.0),
    ("Xft.dpi: 120", {}, {"Xft.dpi": "120"}, 1.25),
    ("Xft.dpi: 144", {}, {"Xft.dpi": "144"}, 1.5),
]
MEAN_LIMIT = 10.0    # mean difference per channel, of 255, after the blur
OUTLIER_LIMIT = 0.02  # share of pixels then differing by more than 96 in a channel


def shrunk(session, box, scale, origin):
    """The device pixels of logical `box` at `scale`, averaged back onto the
    box's device-independent pixels."""
    x, y, w, h = box
    left, top = round(origin[0] + x * scale), round(origin[1] + y * scale)
    width, height = round(w * scale), round(h * scale)
    rows = session.grab(left, top, width, height)
    sums = [[[0, 0, 0, 0] for _ in range(w)] for _ in range(h)]
    for v, row in enumerate(rows):
        cy = min(h - 1, int((v + 0.5) / scale))
        for u, (r, g, b) in enumerate(row):
            cell = sums[cy][min(w - 1, int((u + 0.5) / scale))]
            cell[0] += r
            cell[1] += g
            cell[2] += b
            cell[3] += 1
    return [[tuple(c[k] / max(c[3], 1) for k in range(3)) for c in row] for row in sums]


def first_frame(session, app, display, scale):
    """Waits for the window's first frame at `scale`: green text on the
    display (logical box `display`). The window is mapped before it is
    painted, and on a busy machine it can stand blank for a while."""
    x, y, _, _ = app.geometry()
    box = (round(x + display[0] * scale), round(y + display[1] * scale),
           round(display[2] * scale), round(display[3] * scale))
    wait_for("the first frame", lambda: sum(1 for row in session.grab(*box)
                                            for r, g, b in row
                                            if g > 150 and r < 80 and b < 80) > 150, timeout=30)


def blurred(picture):
    """`picture` averaged over 3 x 3 pixels: what resampling moves by a
    pixel matters less, what is cut off or shrunk still shows."""
    h, w = len(picture), len(picture[0])
    out = []
    for y in range(h):
        row = []
        for x in range(w):
            near = [picture[v][u] for v in range(max(0, y - 1), min(h, y + 2))
                    for u in range(max(0, x - 1), min(w, x + 2))]
            row.append(tuple(sum(p[k] for p in near) / len(near) for k in range(3)))
        out.append(row)
    return out


def difference(a, b):
    total, outliers, count = 0.0, 0, 0
    for row_a, row_b in zip(blurred(a), blurred(b)):
        for pa, pb in zip(row_a, row_b):
            d = [abs(pa[k] - pb[k]) for k in range(3)]
            total += sum(d) / 3
            outliers += max(d) > 96
            count += 1
    return total / count, outliers / count


def test():
    program, layout = sys.argv[1:3]
    wanted = [float(v) for v in sys.argv[3:]]
    boxes = layout_boxes(layout, "cmdOrder")
    display = layout_boxes(layout, "lblDisplay")[-1]
    if len(boxes) != 10:
        fail(f"found {len(boxes)} selections in the layout, not 10")
    problems = []
    with Session(screens=["2048x2048x24"]) as session:
        reference = None
        for name, env, resources, scale in [("density 1", {}, None, 1.0)] + RUNS:
            if wanted and scale not in wanted and scale != 1.0:
                continue
            session.set_resources(resources or {})
            session.move(0, 0)  # off the window: no button lit
            app = session.start_app(program, env=env)
            first_frame(session, app, display, scale)
            x, y, w, h = app.geometry()
            expected = (round(559 * scale), round(533 * scale))
            if abs(w - expected[0]) > 2 or abs(h - expected[1]) > 2:
                problems.append(f"{name}: the window is {w}x{h}, not about {expected}")
            left = min(b[0] for b in boxes.values())
            top = min(b[1] for b in boxes.values())
            right = max(b[0] + b[2] for b in boxes.values())
            bottom = max(b[1] + b[3] for b in boxes.values())
            session.settle(x + round(left * scale), y + round(top * scale),
                           round((right - left) * scale), round((bottom - top) * scale))
            shown = {i: shrunk(session, box, scale, (x, y)) for i, box in boxes.items()}
            app.end()
            if reference is None:
                reference = shown
                continue
            for i in sorted(boxes):
                mean, outliers = difference(shown[i], reference[i])
                verdict = "ok" if mean <= MEAN_LIMIT and outliers <= OUTLIER_LIMIT else "WRONG"
                print(f"{name}: selection {i}: mean {mean:.1f}, outliers {outliers:.3f} {verdict}")
                if verdict != "ok":
                    problems.append(f"{name}: selection {i}")
    if problems:
        fail("not the window at density 1 enlarged: " + ", ".join(problems))
    print("selections at every density: ok")


if __name__ == "__main__":
    main(test)
