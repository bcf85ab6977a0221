// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <QPushButton>

// A push button whose caption wraps onto more lines where one is too narrow.
class CaptionButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};
