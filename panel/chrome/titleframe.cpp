// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/chrome/titleframe.h"

#include "panel/a11y/accessibility.h"
#include "panel/chrome/titlebar.h"

#include <QEvent>
#include <QPainter>

TitleFrame::TitleFrame(QWidget* content)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_bar(new TitleBar(this)),
      m_content(content) {
    setWindowTitle(content->windowTitle());
    exposeAsFrame(this);
    exposeAsTitleBar(m_bar);
    setWindowIcon(content->windowIcon());
    content->setParent(this, Qt::Widget);
    content->installEventFilter(this);
    // Qt 6.4–6.7 (fixed in 6.8): a fixed size ends the Wayland connection.
    // No fixed size: Qt 6.4's Wayland plugin would hold it against a
    // maximised or fullscreen configure, and the compositor would end the
    // connection. The frame takes what it is given and keeps the panel at
    // its own size.
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    resize(naturalSize());
#else
    setFixedSize(naturalSize());
#endif
}

QSize TitleFrame::naturalSize() const {
    return {m_content->width() + 2 * BORDER, TitleBar::HEIGHT + m_content->height() + BORDER};
}

void TitleFrame::resizeEvent(QResizeEvent*) {
    m_bar->setGeometry(BORDER, 0, width() - 2 * BORDER, TitleBar::HEIGHT);
    const QRect below(BORDER, TitleBar::HEIGHT, width() - 2 * BORDER,
                      height() - TitleBar::HEIGHT - BORDER);
    QRect panel(QPoint(), m_content->size());
    panel.moveCenter(below.center());
    m_content->move(qMax(panel.left(), below.left()),
                    qMax(panel.top(), below.top())); // never under the bar
}

void TitleFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool TitleFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_content && event->type() == QEvent::WindowIconChange &&
        m_content->windowIcon().cacheKey() != windowIcon().cacheKey()) {
        setWindowIcon(m_content->windowIcon());
        m_bar->update();
    }
    return QWidget::eventFilter(watched, event);
}
