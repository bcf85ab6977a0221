// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWidget>

// Mouse events from two inputs at once, as the toolkit delivers them: the
// mouse, and a finger on a touch screen whose touches the toolkit turns
// into mouse events. It keeps one button state for both, so the buttons an
// event carries are the state after it, whichever input it came from.
class TwoInputs {
public:
    enum Input { Mouse, Finger };

    explicit TwoInputs(QWidget& window) : m_window(window) {}

    // Sends a mouse event of `input` at window point `point` to `to`, which
    // gets it as under the toolkit's grab.
    void send(Input input, QWidget* to, QEvent::Type type, QPoint point, Qt::MouseButton button,
              Qt::MouseButtons buttons) const {
        const QPoint global = m_window.mapToGlobal(point);
        QMouseEvent event(
            type, to->mapFromGlobal(global), global, global, button, buttons, {},
            input == Finger ? Qt::MouseEventSynthesizedByQt : Qt::MouseEventNotSynthesized,
            input == Finger ? &m_touchScreen : QPointingDevice::primaryPointingDevice());
        QApplication::sendEvent(to, &event);
    }
    void press(Input input, QWidget* to, QPoint point, Qt::MouseButtons buttons,
               Qt::MouseButton button = Qt::LeftButton) const {
        send(input, to, QEvent::MouseButtonPress, point, button, buttons);
    }
    void move(Input input, QWidget* to, QPoint point, Qt::MouseButtons buttons) const {
        send(input, to, QEvent::MouseMove, point, Qt::NoButton, buttons);
    }
    void release(Input input, QWidget* to, QPoint point, Qt::MouseButtons buttons,
                 Qt::MouseButton button = Qt::LeftButton) const {
        send(input, to, QEvent::MouseButtonRelease, point, button, buttons);
    }

private:
    QWidget& m_window;
    QPointingDevice m_touchScreen{"touch screen",
                                  1000,
                                  QInputDevice::DeviceType::TouchScreen,
                                  QPointingDevice::PointerType::Finger,
                                  QInputDevice::Capability::Position,
                                  10,
                                  0};
};
