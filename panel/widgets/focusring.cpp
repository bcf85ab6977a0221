// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/widgets/focusring.h"

#include "panel/a11y/accessibility.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The relative luminance of `colour`, as contrast ratios are worked out.
double luminance(QColor colour) {
    // Undoes the sRGB curve, since the weights below apply to linear light; they add up to 1, so
    // black gives 0 and white 1.
    const auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// Black or white, whichever contrasts more with `background`.
QColor standingOut(QColor background) {
    const double l = luminance(background);
    // Contrast with black against contrast with white; a tie goes to black. The choice turns at a
    // luminance of about 0.18, so a middle grey of 128, at about 0.22, gets black.
    return (l + 0.05) / 0.05 >= 1.05 / (l + 0.05) ? Qt::black : Qt::white;
}

} // namespace

FocusRing::FocusRing(QWidget* window) : QWidget(window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hideFromAssistiveTechnology(this);
    hide();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* focused) { follow(focused); });
}

void FocusRing::add(QWidget* control, Place place) {
    m_ringed.append({control, place});
    // A control already focused sends no further focus change, so the ring is placed at once.
    if (control->hasFocus())
        follow(control);
}

void FocusRing::follow(QWidget* focused) {
    for (const Ringed& ringed : m_ringed) {
        if (ringed.control != focused)
            continue;
        m_place = ringed.place;
        const QRect box = focused->geometry();
        if (m_place == Place::Outside) {
            // An 80 by 30 control at (10, 10) gets an 84 by 34 ring at (8, 8).
            setGeometry(box.adjusted(-WIDTH, -WIDTH, WIDTH, WIDTH));
            m_colour =
                standingOut(parentWidget()->palette().color(parentWidget()->backgroundRole()));
        } else {
            setGeometry(box);
            m_colour = standingOut(focused->palette().color(focused->backgroundRole()));
        }
        // Siblings created after the ring would otherwise cover it.
        raise();
        show();
        update();
        return;
    }
    // Focus went to a control that was not added, or to none.
    hide();
}

void FocusRing::paintEvent(QPaintEvent*) {
    const int inset = m_place == Place::Inside ? FRAME_INSET : 0;
    const QRect outer = rect().adjusted(inset, inset, -inset, -inset);
    const QRect inner = outer.adjusted(WIDTH, WIDTH, -WIDTH, -WIDTH);
    // The path's default odd-even fill leaves the inner shape as a hole, so the control stays
    // visible. Inside an 80 by 30 box, the ring's outer edge is 76 by 26 and its hole 72 by 22.
    QPainterPath ring;
    ring.addRect(outer);
    if (m_place == Place::Outside) // closes up to the buttons' rounded corners
        ring.addRoundedRect(QRectF(inner), BUTTON_CORNER, BUTTON_CORNER);
    else
        ring.addRect(inner);
    QPainter(this).fillPath(ring, m_colour);
}
