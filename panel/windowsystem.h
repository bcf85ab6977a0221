// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <QCursor>
#include <QImage>
#include <QPoint>

class QScreen;
class QWindow;

// What differs between the window systems the window is shown on: how a
// pointer takes its picture and hot spot, how a point on the screen is found
// in the window system's own pixels, who draws the title bar. The rest of
// the panel asks this and never the platform's name.
class WindowSystem {
public:
    // The window system the program runs on.
    static const WindowSystem& current();

    virtual ~WindowSystem() = default;

    // A pointer showing `image`, drawn in device pixels for `screen` (at its
    // device pixel ratio), held at `hotSpot`, in device-independent pixels
    // from the image's top-left corner.
    virtual QCursor pointer(const QImage& image, QPointF hotSpot, const QScreen* screen) const;

    // Whether `window` itself lies at `globalPos` (device-independent, as the
    // toolkit gives positions), not another program's window stacked above
    // it. Where the window system cannot be asked, the window is taken to be
    // there.
    virtual bool ownsSurfaceAt(const QWindow* window, QPoint globalPos) const;

    // Whether the program draws its own title bar: where the toolkit's frame
    // would offer minimise and maximise and the desktop draws none.
    virtual bool drawsOwnTitleBar() const { return false; }
};

// One implementation for each window system the build supports.
const WindowSystem& x11WindowSystem();
const WindowSystem& waylandWindowSystem();
