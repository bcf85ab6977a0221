// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

// What assistive technology (a screen reader, over AT-SPI) is told of the
// panel beyond what the toolkit works out from the widgets alone. Each call
// marks a widget, once, before its window is first shown. Nothing here
// renames a control later: a screen reader keeps what it has heard.

// `window` is a frame named by its title, whose children are its widgets
// less those marked as decoration. Put inside another window, it is a panel
// of it, still named by its own title. `beforeChildren`, if any, runs each
// time before a screen reader is told the frame's children: a window that
// makes its controls late makes them then.
void exposeAsFrame(QWidget* window, std::function<void()> beforeChildren = {});

// Runs `make`, which makes controls of a window already shown that no
// screen reader has been told of, telling it nothing while it does: one
// learns them whole when it asks for the window's children.
void makeUntold(const std::function<void()>& make);

// `bar` is the title bar of the window it lies in, named by its title.
void exposeAsTitleBar(QWidget* bar);

// `widget` is decoration only and stays out of the tree.
void hideFromAssistiveTechnology(QWidget* widget);

// A screen reader goes through a frame's children in the order of `order`,
// then through any others in the order they were made.
void setReadingOrder(const QList<QWidget*>& order);

// What a screen reader calls a marked widget and says of it, each worked out
// the first time it is asked. An empty function leaves the toolkit's text.
void setAccessibleTexts(QWidget* widget, std::function<QString()> name,
                        std::function<QString()> description);

// `widget` is a button whose action `action` runs `run`; it keeps the
// action of taking the focus when it can. `key`, if any, is the key that
// does the same anywhere in the window, told as the action's shortcut.
void offerAction(QWidget* widget, const QString& action, std::function<void()> run,
                 const QString& key = {});

// The same with the toolkit's own press action, the one a screen reader
// uses to click a button.
void offerPressAction(QWidget* widget, std::function<void()> run);

// `widget` is a picture: an image named as it is, showing while any of it
// can be seen, as `showing` says to begin with and tellShowing after.
void exposeAsPicture(QWidget* widget, bool showing = true);

// `picture` has come into sight, or gone out of it.
void tellShowing(QWidget* picture, bool showing);

// `display` is the machine's display: a status bar, named once and for all,
// that holds one text, what it says, `reading` to begin with. A screen
// reader's command that reads the status bar reads that text.
void exposeAsDisplay(QWidget* display, const QString& reading);

// The display now says `reading`: its text changes and assistive technology
// is told.
void announceReading(QWidget* display, const QString& reading);

// `box` is a read-only text box whose text is read whole.
void exposeAsTextBox(QLineEdit* box);

// A screen reader says `message` at once, wherever its focus is, and shows
// it on a braille display: an announcement of `window`'s (Qt 6.8 on), or a
// notification of it that appears, holding a label that says it.
void announce(QWidget* window, const QString& message);
