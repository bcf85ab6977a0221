// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "picture.h"

#include <QPaintEvent>
#include <QPainter>

// Paints a pixmap unscaled or stretched to the widget regardless of proportions, keeping the
// stretched copy between paints.
Picture::Picture(const QPixmap& pixmap, bool stretch, QWidget* parent)
    : QWidget(parent), m_pixmap(pixmap), m_stretch(stretch) {}

void Picture::paintEvent(QPaintEvent* event) {
    if (m_pixmap.isNull())
        return;
    QPainter painter(this);
    if (!m_stretch) {
        painter.drawPixmap(0, 0, m_pixmap);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const QSize device = size() * ratio;
    // Compared in device pixels, so a new density also rebuilds the copy: 100 by 50 at ratio 1.5
    // needs 150 by 75.
    if (m_scaled.size() != device) {
        m_scaled = m_pixmap.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_scaled.setDevicePixelRatio(ratio);
    }
    // The target is in widget units, the source in the copy's device pixels.
    painter.drawPixmap(
        event->rect(), m_scaled,
        QRectF(QPointF(event->rect().topLeft()) * ratio, QSizeF(event->rect().size()) * ratio));
}
