// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include "layout.h"

#include <QWidget>

// A line or rectangle of the layout. Decoration only: it takes no mouse
// events, so whatever lies under it on the window gets them.
class Shape : public QWidget {
public:
    Shape(const Control& control, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Control& m_control;
};
