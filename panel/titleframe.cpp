// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "titleframe.h"

#include "accessibility.h"
#include "titlebar.h"

#include <QGuiApplication>
#include <QPainter>
#include <QVBoxLayout>

// Wraps a content widget in a frameless window with a title bar above it and a painted border
// around both. The content becomes a child of the frame, which takes its fixed size from the
// content's size at that moment, so the content must be sized beforehand.
TitleFrame::TitleFrame(QWidget* content)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_bar(new TitleBar(this)),
      m_content(content) {
    setWindowTitle(content->windowTitle());
    exposeAsFrame(this);
    exposeAsTitleBar(m_bar);
    setWindowIcon(content->windowIcon());
    content->setParent(this, Qt::Widget);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER, 0, BORDER, BORDER);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(content);
    // One border in the height, two in the width: the bar reaches the top edge.
    setFixedSize(content->width() + 2 * BORDER, TitleBar::HEIGHT + content->height() + BORDER);
}

bool TitleFrame::neededHere() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void TitleFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    // A one-pixel outline reaches one pixel beyond its rectangle's right and bottom.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
