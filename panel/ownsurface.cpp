// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/ownsurface.h"

#include "panel/windowsystem.h"

#include <QWidget>

// Asks the current window system about the point, using the handle of the widget's top-level
// window.
bool ownsSurfaceAt(const QWidget* widget, QPoint globalPos) {
    return WindowSystem::current().ownsSurfaceAt(widget->window()->windowHandle(), globalPos);
}
