// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/input/pointers.h"

#include "panel/art/layout.h"
#include "panel/platform/windowsystem.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

// Draws drag pointers at the pixel ratio of the given screen, or the application's when that is
// null, and has the current WindowSystem make the cursors, with hot spots in device-independent
// pixels.
qreal ratioOf(const QScreen* screen) {
    return screen ? screen->devicePixelRatio() : qGuiApp->devicePixelRatio();
}

} // namespace

QCursor handCursor(Hand hand, const QScreen* screen) {
    return WindowSystem::current().pointer(handPicture(hand, ratioOf(screen)), HAND_HOT_SPOT,
                                           screen);
}

QCursor coinCursor(const Coin& coin, const QScreen* screen) {
    const QImage icon = coinPointerPicture(coinControl(coin.source).look.image, ratioOf(screen));
    const QSize device = icon.size();
    // Halving whole numbers first keeps the centre on a device pixel: 33 wide at ratio 1.5 gives
    // 16, then 10.67.
    const QPointF centre =
        QPointF(device.width() / 2, device.height() / 2) / icon.devicePixelRatio();
    return WindowSystem::current().pointer(icon, centre, screen);
}

QCursor outlineCursor(QSize size, QPoint hotSpot, const QScreen* screen) {
    const qreal ratio = ratioOf(screen);
    QImage outline((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    outline.setDevicePixelRatio(ratio);
    outline.fill(Qt::transparent);
    QPainter painter(&outline);
    painter.setPen(QPen(Qt::black, 2, Qt::DotLine));
    // The 2-wide pen straddles the rectangle, so the inset keeps it inside: at width 40 it covers
    // 0 to 2 and 38 to 40.
    painter.drawRect(QRect(QPoint(1, 1), size - QSize(2, 2)));
    painter.end();
    return WindowSystem::current().pointer(outline, hotSpot, screen);
}
