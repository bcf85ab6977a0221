// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/widgets/picture.h"

#include <QPaintEvent>
#include <QPainter>

Picture::Picture(const QRegion& cover, QWidget* parent) : QWidget(parent), m_cover(cover) {}

void Picture::setPixmap(const QPixmap& pixmap) {
    m_pixmap = pixmap;
    update();
}

bool Picture::isSeen() const {
    // The cover is in the parent's coordinates, so the picture's rectangle is set at pos() before
    // the cover is taken from it.
    return isVisible() && !m_pixmap.isNull() &&
           !(QRegion(QRect(pos(), m_pixmap.deviceIndependentSize().toSize())) - m_cover).isEmpty();
}

void Picture::paintEvent(QPaintEvent* event) {
    if (m_pixmap.isNull())
        return;
    QPainter painter(this);
    // Painting counts from the widget's own corner: with pos() at (100, 40), a cover starting at
    // (100, 60) starts here at (0, 20).
    painter.setClipRegion(event->region() - m_cover.translated(-pos()));
    painter.drawPixmap(0, 0, m_pixmap);
}
