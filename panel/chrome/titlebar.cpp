// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/chrome/titlebar.h"

#include "panel/a11y/accessibility.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

// A cross that closes the window, lit while the pointer is over it.
class CloseButton : public QAbstractButton {
public:
    // Draws a window's title bar and lets the user move or close the window with it. TitleBar
    // keeps its CloseButton at the right end and paints icon and title in the room left of it.
    // Both read what they show from window() at each paint, so nothing is cached, but a change
    // shows only after a repaint; event() asks for one when the window gains or loses activation.
    explicit CloseButton(QWidget* parent) : QAbstractButton(parent) {
        setFocusPolicy(Qt::NoFocus); // the keyboard stays with the panel
        // Makes Qt repaint the button when the pointer enters or leaves, which the underMouse test
        // in paintEvent relies on.
        setAttribute(Qt::WA_Hover);
        setToolTip(QStringLiteral("Close"));
        setAccessibleName(QStringLiteral("Close"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette().color(isDown() ? QPalette::Mid : QPalette::Midlight));
            painter.drawRoundedRect(QRectF(rect()), 3, 3);
        }
        const bool active = window()->isActiveWindow();
        painter.setPen(QPen(
            palette().color(active ? QPalette::Active : QPalette::Disabled, QPalette::WindowText),
            2));
        // Leaves an 8-pixel cross in the middle of the 18-pixel button.
        const QRectF cross = QRectF(rect()).adjusted(5, 5, -5, -5);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.bottomLeft(), cross.topRight());
    }
};

} // namespace

TitleBar::TitleBar(QWidget* parent) : QWidget(parent), m_close(new CloseButton(this)) {
    setFixedHeight(HEIGHT);
    m_close->resize(BUTTON_SIZE, BUTTON_SIZE);
    // close() sends a close event first, so the window can still refuse.
    connect(m_close, &QAbstractButton::clicked, this, [this] { window()->close(); });
    // A button a screen reader can press, not the "controller" of this bar.
    offerPressAction(m_close, [close = m_close] { close->click(); });
}

void TitleBar::resizeEvent(QResizeEvent*) {
    // On a bar 559 wide the button lands at x 536, y 6.
    m_close->move(width() - MARGIN - BUTTON_SIZE, (HEIGHT - BUTTON_SIZE) / 2);
}

void TitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));

    int textLeft = MARGIN;
    const QIcon icon = window()->windowIcon();
    if (!icon.isNull()) {
        icon.paint(&painter, QRect(MARGIN, (HEIGHT - ICON_SIZE) / 2, ICON_SIZE, ICON_SIZE));
        textLeft += ICON_SIZE + MARGIN;
    }

    // Centred on the whole bar, but never under the icon or the button.
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    const bool active = window()->isActiveWindow();
    painter.setPen(
        palette().color(active ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    // With an icon the room starts at 5 + 22 + 5 = 32; on a bar 559 wide it is 536 - 5 - 32 = 499
    // pixels.
    const QRect room(textLeft, 0, m_close->x() - MARGIN - textLeft, HEIGHT);
    const QString title =
        painter.fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, room.width());
    // Measured after eliding, so the box fits the text that is really drawn.
    QRect centred = painter.fontMetrics().boundingRect(title);
    centred.moveCenter(rect().center());
    centred.moveLeft(std::clamp(centred.left(), room.left(), room.right() - centred.width()));
    painter.drawText(QRect(centred.left(), 0, centred.width() + 1, HEIGHT),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
    // The native window exists only once it has been created. The move itself is left to the
    // window system, as a Wayland client cannot place its own window.
    if (event->button() == Qt::LeftButton && window()->windowHandle())
        window()->windowHandle()->startSystemMove();
}

bool TitleBar::event(QEvent* event) {
    // The title and the cross are dark only while the window is active.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
        update();
        m_close->update();
    }
    return QWidget::event(event);
}
