// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "picturebutton.h"

#include "pointerloss.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
// Draws the button's face and turns mouse buttons into mouseDown and mouseUp. m_held collects the
// buttons still down; while it holds any, an application-wide filter watches for the window losing
// the pointer, upon which letGo ends the whole press.
constexpr int FACE_INSET = 2; // the button's bevel, which the picture leaves alone
}

PictureButton::PictureButton(const QPixmap& picture, QWidget* parent)
    : QPushButton(parent), m_picture(picture) {}

void PictureButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const QRect face = rect().adjusted(FACE_INSET, FACE_INSET, -FACE_INSET, -FACE_INSET);
    QRect target(QPoint(), m_picture.deviceIndependentSize().toSize());
    target.moveCenter(face.center());
    if (isDown())
        target.translate(1, 1);
    // Set after the pressed shift, so neither that nor an oversized picture paints over the bevel.
    painter.setClipRect(face);
    painter.drawPixmap(target, m_picture);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = face.adjusted(1, 1, -1, -1);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
    if (!m_held)
        qApp->installEventFilter(this); // for the window losing the pointer
    m_held |= event->button();
    setDown(true);
    event->accept();
    emit mouseDown();
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!(m_held & event->button()))
        return; // already let go of when the window lost the pointer
    m_held &= ~event->button();
    // Each matching release emits mouseUp, but the face rises only with the last: with left and
    // right held, releasing left leaves it down.
    if (!m_held) {
        qApp->removeEventFilter(this);
        setDown(false);
    }
    emit mouseUp();
}

bool PictureButton::eventFilter(QObject* watched, QEvent* event) {
    // letGo empties m_held first, so a release arriving later matches no held button and emits no
    // second mouseUp.
    if (m_held && losesPointer(window(), watched, event)) {
        letGo();
        forgetPress(window());
    }
    return QPushButton::eventFilter(watched, event);
}

void PictureButton::letGo() {
    m_held = {};
    qApp->removeEventFilter(this);
    setDown(false);
    emit mouseUp();
}

// Skips QPushButton's handling, so Space does not press the button; QWidget ignores the key, which
// lets it travel on to the parent.
void PictureButton::keyPressEvent(QKeyEvent* event) {
    QWidget::keyPressEvent(event);
}

void PictureButton::keyReleaseEvent(QKeyEvent* event) {
    QWidget::keyReleaseEvent(event);
}
