// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/art/shape.h"

#include <QPainter>
#include <QPainterPath>

void paintShape(QPainter& painter, const Control& control) {
    const Look& look = control.look;
    const QRect box = pixelRect(control);
    if (control.kind == Kind::Line || look.ink == NO_COLOUR) {
        painter.fillRect(box, QColor::fromRgba(control.kind == Kind::Line ? look.ink : look.fill));
        return;
    }
    // The box takes in the whole outline, which is centred on the control's edge.
    const int pen = look.penPixels;
    const QRect inner = box.adjusted(pen, pen, -pen, -pen);
    if (look.fill != NO_COLOUR)
        painter.fillRect(inner, QColor::fromRgba(look.fill));
    QPainterPath frame;
    frame.addRect(box);
    frame.addRect(inner);
    painter.fillPath(frame, QColor::fromRgba(look.ink));
}
