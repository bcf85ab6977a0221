// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <QPixmap>
#include <QRegion>
#include <QWidget>

// A picture that moves over the window, drawn at its own size from the
// top-left corner and transparent where the picture is. Where the parts of
// the background that lie above it cover it (`cover`, in the parent's
// coordinates), it is not drawn, so that it passes behind them.
class Picture : public QWidget {
public:
    Picture(const QRegion& cover, QWidget* parent);

    void setPixmap(const QPixmap& pixmap);
    // Whether any of the picture can be seen: it has one, and not all of it
    // lies behind the cover.
    bool isSeen() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_pixmap;
    QRegion m_cover;
};
