// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

class QEvent;
class QObject;
class QWidget;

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
