// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

class QAbstractButton;

// The bar across the top of a window that draws its own frame: the window's
// icon, its title and a close button, and nothing else. Dragging the bar
// moves the window; it offers no way to resize, minimise or maximise it.
class TitleBar : public QWidget {
public:
    static constexpr int HEIGHT = 30; // pixels
    static constexpr int ICON_SIZE = 22;
    static constexpr int BUTTON_SIZE = 18;
    static constexpr int MARGIN = 5; // around the icon and right of the button

    explicit TitleBar(QWidget* parent);

    QAbstractButton* closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QAbstractButton* m_close;
};
