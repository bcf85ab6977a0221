// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <QPixmap>
#include <QWidget>

// A picture on the panel: drawn at its own size from the top-left corner, or
// stretched to fill the box. Transparent where the picture is.
class Picture : public QWidget {
public:
    Picture(const QPixmap& pixmap, bool stretch, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_pixmap;
    QPixmap m_scaled; // m_pixmap at the box's size, made on first paint
    bool m_stretch;
};
