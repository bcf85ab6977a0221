// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// What assistive technology (a screen reader, over AT-SPI) is told of the
// panel beyond what the toolkit works out from the widgets alone. Each call
// marks a widget, once, before its window is first shown.

// `window` is a frame named by its title, whose children are its widgets
// less those marked as decoration. Put inside another window, it is a panel
// of it, still named by its own title.
void exposeAsFrame(QWidget* window);

// `bar` is the title bar of the window it lies in, named by its title.
void exposeAsTitleBar(QWidget* bar);

// `widget` is decoration only and stays out of the tree.
void hideFromAssistiveTechnology(QWidget* widget);

// A screen reader goes through a frame's children in the order of `order`,
// then through any others in the order they were made.
void setReadingOrder(const QList<QWidget*>& order);

// `widget` is a button whose action `action` runs `run`; it keeps the
// action of taking the focus when it can.
void offerAction(QWidget* widget, const QString& action, std::function<void()> run);

// The same with the toolkit's own press action, the one a screen reader
// uses to click a button.
void offerPressAction(QWidget* widget, std::function<void()> run);

// `widget` is a picture: an image named as it is.
void exposeAsPicture(QWidget* widget);

// `display` is the machine's display, named once and for all; its text is
// what it says, `reading` to begin with.
void exposeAsDisplay(QWidget* display, const QString& reading);

// The display now says `reading`: its text changes and assistive technology
// is told.
void announceReading(QWidget* display, const QString& reading);
