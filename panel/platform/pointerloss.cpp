// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/platform/windowsystem.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

bool losesPointer(const QWidget* widget, const QObject* watched, const QEvent* event) {
    const QWidget* window = widget->window();
    switch (event->type()) {
    case QEvent::Show:
        return watched->isWidgetType() &&
               static_cast<const QWidget*>(watched)->windowType() == Qt::Popup;
    case QEvent::WindowDeactivate:
    case QEvent::WindowBlocked:
    case QEvent::Hide:
        return watched == window;
    case QEvent::WindowStateChange:
        return watched == window && window->isMinimized();
    case QEvent::Expose: // unmapped, or covered whole where the system says so
        return watched == window->windowHandle() && !window->windowHandle()->isExposed();
    default:
        return false;
    }
}

// Qt 6.4–6.8 (6.8 unverified): an unmapped window keeps its buttons down.
void forgetPress(QWidget* widget) {
    QWindow* handle = widget->window()->windowHandle();
    const Qt::MouseButtons down = QGuiApplication::mouseButtons();
    if (!handle || handle->isExposed() || !down)
        return;
    const QPointF global = QCursor::pos();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (!(down & button))
            continue;
        QMouseEvent release(QEvent::MouseButtonRelease, handle->mapFromGlobal(global), global,
                            button, Qt::NoButton, {});
        QCoreApplication::sendEvent(handle, &release);
    }
}

// Qt 6.4–6.8: a release handed to a popup leaves the drag's control entered.
void forgetPointerOver(QWidget* widget) {
    // As the window system would say it: the toolkit then takes the leave
    // from the control it last sent the pointer to, and the window's pointer
    // shape from the window. The next motion over the window enters it again.
    if (QWindow* handle = widget->window()->windowHandle())
        QWindowSystemInterface::handleLeaveEvent<QWindowSystemInterface::SynchronousDelivery>(
            handle);
}
