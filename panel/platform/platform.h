// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <QCursor>
#include <QPixmap>
#include <QPoint>
#include <QPointF>

class QEvent;
class QObject;
class QWidget;

// What differs between window systems (X11 or Wayland) and between screens
// of one density or another. The rest of the panel asks these and never
// the platform's name.

// Whether `widget`'s top-level window itself lies at `globalPos` on the
// screen, not another program's window stacked above it. Where the window
// system cannot be asked, the window is taken to be there.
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

// A pointer showing `image`, held at `hotSpot` in the image's
// device-independent pixels.
QCursor pointerCursor(const QPixmap& image, QPointF hotSpot);

// Whether the program draws its own title bar on this platform: on
// Wayland, where the toolkit's own frame shows minimise and maximise
// whatever the window asks for.
bool drawsOwnTitleBar();
