// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/widgets/picturebutton.h"

#include "panel/platform/windowsystem.h"

#include <QApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <utility>

namespace {

constexpr int FACE_INSET = 2; // the button's bevel, which the picture leaves alone
// How long a release of the push key waits for the press of the same time
// that makes it a repeat's: the window system sends both at once.
constexpr int REPEAT_PRESS_WAIT_MS = 30;

// Qt 6.4–6.8 (6.8 unverified): the style caches by palette identity.
// What the style's bevel depends on. The style's own cache tells equal
// buttons apart by their palettes' identities; this compares the colours.
QByteArray bevelKey(const QWidget* button, const QStyleOptionButton& option) {
    QByteArray key;
    const auto add = [&key](auto value) {
        // The raw bytes are run together without separators, which stays unambiguous because the
        // fields come in a fixed order and each has a fixed size.
        key.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    add(button->style());
    add(int(option.state));
    add(int(option.features));
    // The size alone, not the position, so that equal buttons in different places find the same
    // bevel.
    add(option.rect.size());
    add(button->devicePixelRatioF());
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        add(option.palette.color(QPalette::ColorRole(role)).rgba64());
    return key;
}

QHash<QByteArray, QPixmap>& bevels() {
    static QHash<QByteArray, QPixmap> made;
    return made;
}

// The bevel the style draws for `option`, drawn once for all buttons alike.
QPixmap bevel(const QWidget* button, const QStyleOptionButton& option) {
    QHash<QByteArray, QPixmap>& made = bevels();
    if (made.isEmpty())
        qAddPostRoutine([] { bevels().clear(); }); // pixmaps go before the application
    const QByteArray key = bevelKey(button, option);
    const qreal ratio = button->devicePixelRatioF();
    auto it = made.find(key);
    if (it == made.end()) {
        // The pixmap is made in device pixels: a 40 by 30 button at ratio 2 needs 80 by 60.
        QPixmap face(option.rect.size() * ratio);
        face.setDevicePixelRatio(ratio);
        // A new pixmap's contents are undefined; what the style leaves undrawn has to stay
        // see-through.
        face.fill(Qt::transparent);
        QPainter painter(&face);
        button->style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, button);
        painter.end();
        it = made.insert(key, face);
    }
    return *it;
}

} // namespace

PictureButton::PictureButton(const QImage& picture, QWidget* parent)
    : QPushButton(parent), m_picture(picture) {
    m_keyUp.setSingleShot(true);
    m_keyUp.setInterval(REPEAT_PRESS_WAIT_MS);
    connect(&m_keyUp, &QTimer::timeout, this, &PictureButton::keyCameUp);
}

void PictureButton::setPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

void PictureButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawPixmap(0, 0, bevel(this, option));

    const QRect face = rect().adjusted(FACE_INSET, FACE_INSET, -FACE_INSET, -FACE_INSET);
    QRect target(QPoint(), m_picture.deviceIndependentSize().toSize());
    // A picture larger than the face overhangs it evenly on both sides, and the clip below cuts
    // that off.
    target.moveCenter(face.center());
    if (isDown())
        target.translate(1, 1);
    painter.setClipRect(face);
    painter.drawImage(target, m_picture);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = face.adjusted(1, 1, -1, -1);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
    if (!m_held) {
        qApp->installEventFilter(this); // for the window losing the pointer, and lost releases
        m_input = MouseInput::of(event);
    }
    m_held |= event->button();
    setDown(true);
    event->accept();
    emit goesDown();
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // The application's filter sees a release before this handler does and usually reports it
    // there; the test keeps mouseUp from being sent twice.
    if (m_held & event->button()) // else let go of already, when the release was found lost
        letGo(event->button());
}

bool PictureButton::eventFilter(QObject* watched, QEvent* event) {
    if (!m_held)
        return QPushButton::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        const bool own = MouseInput::of(mouse) == m_input;
        // What is held but absent from the event's buttons has come up: with left and right held,
        // a move showing only right lets go of left.
        if (own || mouse->type() == QEvent::MouseButtonRelease)
            letGo(m_held & ~mouse->buttons());
        break;
    }
    default:
        if (losesPointer(window(), watched, event)) {
            letGo(m_held);
            forgetPress(window());
        }
        break;
    }
    // The filter only watches: the event still goes on to the object it was meant for.
    return QPushButton::eventFilter(watched, event);
}

void PictureButton::letGo(Qt::MouseButtons buttons) {
    if (!(buttons & m_held))
        return;
    m_held &= ~buttons;
    if (!m_held) {
        qApp->removeEventFilter(this);
        showDown();
    }
    emit comesUp();
}

void PictureButton::letGoOfKey() {
    m_keys.clear();
    keyCameUp();
}

void PictureButton::keyCameUp() {
    m_keyUp.stop();
    if (!std::exchange(m_keyHeld, false))
        return;
    showDown();
    emit comesUp();
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (event->key() != PUSH_KEY || !plain) {
        QWidget::keyPressEvent(event); // not QPushButton's: Space and Enter do nothing
        return;
    }
    event->accept();
    if (!m_keys.press(*event)) { // a repeat, also of a release that waits
        m_keyUp.stop();
        return;
    }
    if (m_keyUp.isActive())
        keyCameUp(); // the release before this stroke was the key's own
    else if (m_keyHeld)
        return; // its release went elsewhere: one press all the same
    m_keyHeld = true;
    setDown(true);
    emit goesDown();
}

void PictureButton::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() != PUSH_KEY) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (!m_keys.release(*event) || !m_keyHeld)
        return;
    if (m_keys.mayRepeat(PUSH_KEY))
        m_keyUp.start();
    else
        keyCameUp();
}

void PictureButton::focusOutEvent(QFocusEvent* event) {
    letGoOfKey(); // its release goes elsewhere
    QPushButton::focusOutEvent(event);
}
