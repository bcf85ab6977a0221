// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

// A bare area of the window that takes the mouse and holds a tooltip. Where
// its pointer is a picture held at its centre (a coin's), the tooltip opens
// below that picture, not under it.
class TipArea : public QWidget {
public:
    explicit TipArea(QWidget* parent) : QWidget(parent) {}

protected:
    bool event(QEvent* event) override;
};
