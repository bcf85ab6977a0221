// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

class TitleBar;

// A top-level window that draws its own title bar above `content`, for
// desktops whose toolkit frame would offer minimise and maximise: it takes
// `content` in as a child, with its title, icon and fixed size, and cannot
// be resized. An icon that `content` is given later becomes the frame's too.
class TitleFrame : public QWidget {
public:
    static constexpr int BORDER = 1; // pixels, left, right and below

    explicit TitleFrame(QWidget* content);

    TitleBar* titleBar() const { return m_bar; }
    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TitleBar* m_bar;
    QWidget* m_content;
};
