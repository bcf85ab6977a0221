// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <QImage>
#include <QPushButton>

// A selection button: a push button face with a picture drawn at its own
// size in the middle, cut off where it does not fit. It reports every mouse
// button going down and coming up, and ignores the keyboard. When the window
// loses the pointer while buttons are down (see losesPointer), it comes up
// at once and reports that once; their later releases are not reported.
// Buttons of one size in one state share the face the style draws for them.
class PictureButton : public QPushButton {
    Q_OBJECT

public:
    PictureButton(const QImage& picture, QWidget* parent);

signals:
    void mouseDown();
    void mouseUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void letGo();

    QImage m_picture;
    Qt::MouseButtons m_held; // pressed here and not yet reported up
};
