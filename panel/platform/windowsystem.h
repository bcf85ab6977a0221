// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <QCursor>
#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QString>

class QEvent;
class QObject;
class QScreen;
class QWidget;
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

    // The frame the window manager will put around the top-level `window`
    // once it is shown, in device-independent pixels, asked before it is:
    // the toolkit knows it only afterwards, too late to place the window by
    // it. None where the window system cannot tell.
    virtual QMargins frameBeforeShown(QWidget* window) const;

    // Has the window system itself show `picture` (the top-level `window`'s
    // pixels at its device pixel ratio) in the window from the moment it is
    // mapped until the program paints it, and wherever it is uncovered before
    // the program repaints; a null picture takes that back. Where the window
    // system cannot, nothing happens.
    virtual void showUntilPainted(QWidget* window, const QImage& picture) const;
    // Whether the program can tell where its windows lie on the screen, and
    // so keep a popup on it. Under Wayland it cannot: the compositor places
    // windows and tells no client, and lays a popup where it is asked,
    // relative to its window, whether or not it then runs off the output
    // (weston moves none back).
    virtual bool knowsWindowPlacement() const { return true; }
    // Whether the program draws its own title bar: where the toolkit's frame
    // would offer minimise and maximise and the desktop draws none.
    virtual bool drawsOwnTitleBar() const { return false; }
};

// Called once the application is made. On X11 the program ends with status
// 1 and says that the connection to the X server broke, whichever of the
// process's connections to it finds that first: GTK, which the toolkit's
// GTK platform theme loads, holds one of its own, and its handler for a
// lost connection would end the program at once and in silence.
void sayWhenTheDisplayIsLost();

// The family of the desktop's font where the platform theme the toolkit
// loaded for this session is one of the toolkit's own that names its
// default fonts ("Sans Serif"); empty where the theme is a plugin's, or
// KDE's, which take the desktop's fonts from the desktop's settings. Asked
// once the application is made.
QString toolkitDesktopFont();

// One implementation for each window system the build supports.
const WindowSystem& x11WindowSystem();
const WindowSystem& waylandWindowSystem();

// Whether `widget`'s top-level window itself lies at `globalPos`: the
// current window system's ownsSurfaceAt for the window's handle.
bool ownsSurfaceAt(const QWidget* widget, QPoint globalPos);

// Whether `event`, sent to `watched` and seen by an application-wide event
// filter, takes the pointer away from `widget`'s window in the middle of a
// gesture: a popup opens (it takes the grab and the release), or the window
// is deactivated, blocked by a modal window, hidden, minimised or unmapped.
// The button's release may then never come, so the gesture ends on it.
bool losesPointer(const QWidget* widget, const QObject* watched, const QEvent* event);

// After `widget`'s window lost the pointer by being unmapped: the release
// will never come, so the toolkit is told the buttons came up. Until then it would keep
// sending every pointer event, and taking the pointer's shape, from the
// widget that was pressed.
void forgetPress(QWidget* widget);

// After a popup took the pointer from `widget`'s window in the middle of a
// drag, or the window lost it otherwise: the toolkit is told the pointer left
// the window. A release that reaches the window while a popup opens is
// handed to the popup, and the toolkit never tells the control the drag began
// on that the pointer left it; the window would show that control's pointer
// shape, or after a move none of its own, until the pointer crossed another
// control.
void forgetPointerOver(QWidget* widget);
