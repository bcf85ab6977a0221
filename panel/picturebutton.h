// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <QPixmap>
#include <QPushButton>

// A selection button: a push button face with a picture drawn at its own
// size in the middle, cut off where it does not fit. It reports every mouse
// button going down and coming up, and ignores the keyboard.
class PictureButton : public QPushButton {
    Q_OBJECT

public:
    PictureButton(const QPixmap& picture, QWidget* parent);

signals:
    void mouseDown();
    void mouseUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QPixmap m_picture;
};
