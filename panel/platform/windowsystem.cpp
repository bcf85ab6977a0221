// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/platform/windowsystem.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

const WindowSystem& WindowSystem::current() {
    // Chosen on the first call and kept for the rest of the run, so that call has to come after
    // the application is made: before then the platform name is empty.
    static const WindowSystem* const here = [] {
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("xcb"))
            return &x11WindowSystem();
        // Matched by prefix, as the platform also has names such as "wayland-egl".
        if (platform.startsWith(QLatin1String("wayland")))
            return &waylandWindowSystem();
        static const WindowSystem other; // off-screen: no pointer is shown
        return &other;
    }();
    return *here;
}

QCursor WindowSystem::pointer(const QImage& image, QPointF hotSpot, const QScreen*) const {
    // The picture's own pixels, the hot spot among them.
    const QPointF device = hotSpot * image.devicePixelRatio();
    // At a ratio of 2, a hot spot of (10.5, 4) becomes pixel (21, 8).
    return QCursor(QPixmap::fromImage(image), qRound(device.x()), qRound(device.y()));
}

QMargins WindowSystem::frameBeforeShown(QWidget*) const {
    return {};
}

bool WindowSystem::ownsSurfaceAt(const QWindow*, QPoint) const {
    return true;
}

void WindowSystem::showUntilPainted(QWidget*, const QImage&) const {}

bool ownsSurfaceAt(const QWidget* widget, QPoint globalPos) {
    // A child widget usually has no handle of its own, so the top-level window's is taken.
    return WindowSystem::current().ownsSurfaceAt(widget->window()->windowHandle(), globalPos);
}
