// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

class TitleBar;

// A top-level window that draws its own title bar above `content`, for
// desktops whose toolkit frame would offer minimise and maximise: it takes
// `content` in as a child, with its title and icon, and opens just large
// enough for it. It offers no way to resize it; given another size (the
// compositor maximising it, or making it fullscreen), it keeps `content` at
// its own size in the middle of the plain area under the bar. An icon that
// `content` is given later becomes the frame's too.
class TitleFrame : public QWidget {
public:
    static constexpr int BORDER = 1; // pixels, left, right and below

    explicit TitleFrame(QWidget* content);

    TitleBar* titleBar() const { return m_bar; }
    // The size that just holds the bar, the content and the border.
    QSize naturalSize() const;
    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TitleBar* m_bar;
    QWidget* m_content;
};
