// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <QMouseEvent>

// The input a mouse event came from: its device, and whether the toolkit
// made it from a touch. The toolkit keeps one button state for every input
// (a mouse, a finger, a second pointer), so a gesture that one input began
// tells its own events from another's by this.
struct MouseInput {
    const QInputDevice* device = nullptr;
    Qt::MouseEventSource source = Qt::MouseEventNotSynthesized;

    static MouseInput of(const QMouseEvent* event) { return {event->device(), event->source()}; }
    bool operator==(const MouseInput&) const = default;
};
