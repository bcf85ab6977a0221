// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/chrome/titleframe.h"

#include "panel/a11y/accessibility.h"
#include "panel/chrome/titlebar.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

TitleFrame::TitleFrame(QWidget* content)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_bar(new TitleBar(this)),
      m_content(content) {
    setWindowTitle(content->windowTitle());
    exposeAsFrame(this);
    exposeAsTitleBar(m_bar);
    setWindowIcon(content->windowIcon());
    content->setParent(this, Qt::Widget);
    content->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER, 0, BORDER, BORDER);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(content);
    setFixedSize(content->width() + 2 * BORDER, TitleBar::HEIGHT + content->height() + BORDER);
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
