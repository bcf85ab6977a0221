// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

// A ring that shows which control has the keyboard focus, drawn over the
// window. It lies just outside the control, on the window's background, or
// for a control that fills its box with a colour of its own, just inside
// its frame, on that colour; it is black or white, whichever stands out
// more there.
class FocusRing : public QWidget {
public:
    enum class Place { Outside, Inside };

    static constexpr int WIDTH = 2;       // pixels
    static constexpr int FRAME_INSET = 2; // the frame an inside ring leaves alone
    // How rounded the style draws a button's corners, which an outside
    // ring fills up to.
    static constexpr qreal BUTTON_CORNER = 2;

    explicit FocusRing(QWidget* window);

    // `control`, a child of the window, shows the ring while it has the focus.
    void add(QWidget* control, Place place);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(QWidget* focused);

    struct Ringed {
        QWidget* control;
        Place place;
    };
    QList<Ringed> m_ringed;
    Place m_place = Place::Outside;
    QColor m_colour;
};
