// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include "panel/a11y/keystrokes.h"
#include "panel/platform/mouseinput.h"

#include <QImage>
#include <QPushButton>
#include <QTimer>

// A selection button: a push button face with a picture drawn at its own
// size in the middle, cut off where it does not fit. It reports every mouse
// button going down and coming up, once, and so the P key ("push") while it
// has the focus: its press goes down, its release comes up, its repeats
// while held are nothing (see KeyStrokes), and losing the focus lets it go.
// Every other key, Space and Enter too, it ignores. When the window loses
// the pointer while buttons are down (see losesPointer), it comes up at
// once. A held button also comes up when a later mouse event,
// wherever the toolkit delivers it, shows that button up: an event of the
// input that pressed (a mouse, a finger, another pointer) whose buttons
// leave it out, or another input's release that does, as the toolkit keeps
// one button state for all and may then never pass the first input's own
// release on. Later releases of a button so let go of are not reported.
// Buttons of one size in one state share the face the style draws for them.
class PictureButton : public QPushButton {
    Q_OBJECT

public:
    PictureButton(const QImage& picture, QWidget* parent);

    void setPicture(const QImage& picture);

    // The key that pushes a focused selection.
    static constexpr Qt::Key PUSH_KEY = Qt::Key_P;

signals:
    void goesDown(); // a mouse button, or the push key
    void comesUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reports those of `buttons` that are held as come up, once.
    void letGo(Qt::MouseButtons buttons);
    // Takes the push key to be up, and reports it so when it was held.
    void letGoOfKey();
    // Reports the push key as come up, when it was held.
    void keyCameUp();
    void showDown() { setDown(m_held || m_keyHeld); }

    QImage m_picture;
    Qt::MouseButtons m_held; // pressed here and not yet reported up
    MouseInput m_input;      // the input that pressed them
    KeyStrokes m_keys;
    bool m_keyHeld = false; // the push key, reported down and not yet up
    QTimer m_keyUp;         // a release that a repeat's press may yet follow
};
