// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/platform/platform.h"

#include <QGuiApplication>

QCursor pointerCursor(const QPixmap& image, QPointF hotSpot) {
    // The X11 pointer takes the pixmap's pixels as they are and its hot spot
    // in those pixels, whatever the pixmap's ratio.
    const QPoint pixel = (hotSpot * image.devicePixelRatio()).toPoint();
    return QCursor(image, pixel.x(), pixel.y());
}

bool drawsOwnTitleBar() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
