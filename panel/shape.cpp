// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "shape.h"

#include <QPainter>
#include <QPainterPath>

Shape::Shape(const Control& control, QWidget* parent) : QWidget(parent), m_control(control) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Look& look = m_control.look;
    if (m_control.kind == Kind::Line || look.ink == NO_COLOUR) {
        painter.fillRect(rect(),
                         QColor::fromRgba(m_control.kind == Kind::Line ? look.ink : look.fill));
        return;
    }
    // The widget takes in the whole outline, which is centred on the box's edge.
    const int pen = look.penPixels;
    const QRect inner = rect().adjusted(pen, pen, -pen, -pen);
    if (look.fill != NO_COLOUR)
        painter.fillRect(inner, QColor::fromRgba(look.fill));
    QPainterPath frame;
    frame.addRect(rect());
    frame.addRect(inner);
    painter.fillPath(frame, QColor::fromRgba(look.ink));
}
