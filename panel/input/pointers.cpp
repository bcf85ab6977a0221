// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/input/pointers.h"

#include "panel/platform/platform.h"

#include <QGuiApplication>
#include <QPainter>

namespace {

constexpr int LARGEST_POINTER = 64; // device-independent pixels; coin icons are shrunk to this

} // namespace

QCursor handCursor(Hand hand) {
    return handCursor(hand, qGuiApp->devicePixelRatio());
}

QCursor handCursor(Hand hand, qreal devicePixelRatio) {
    return pointerCursor(handPicture(hand, devicePixelRatio), HAND_HOT_SPOT);
}

QCursor coinCursor(std::string_view image) {
    QPixmap icon = coinIcon(image, qGuiApp->devicePixelRatio());
    const qreal ratio = icon.devicePixelRatio();
    const int largest = qRound(LARGEST_POINTER * ratio);
    if (icon.width() > largest || icon.height() > largest) {
        icon = icon.scaled(largest, largest, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        icon.setDevicePixelRatio(ratio);
    }
    return pointerCursor(icon, QPointF(icon.width() / 2, icon.height() / 2) / ratio);
}

QCursor outlineCursor(QSize size, QPoint hotSpot) {
    QPixmap outline(size);
    outline.fill(Qt::transparent);
    QPainter painter(&outline);
    painter.setPen(QPen(Qt::black, 2, Qt::DotLine));
    painter.drawRect(QRect(QPoint(1, 1), size - QSize(2, 2)));
    return pointerCursor(outline, hotSpot);
}
