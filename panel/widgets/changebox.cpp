// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/widgets/changebox.h"

#include "panel/platform/windowsystem.h"
#include "panel/widgets/fonts.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {
// QLineEdit keeps this many pixels clear on each side of its text, and one
// more for the cursor after it, before it scrolls; and this many above a
// text aligned at the top.
constexpr int INNER_MARGIN = 2;
constexpr int CURSOR_WIDTH = 1;
constexpr int TOP_MARGIN = 1;
} // namespace

ChangeBox::ChangeBox(const QFont& font, QWidget* parent) : QLineEdit(parent), m_font(font) {
    setReadOnly(true);
    setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
    setFont(font);
    holdLine();
    connect(this, &QLineEdit::textChanged, this, &ChangeBox::fit);
}

void ChangeBox::focusInEvent(QFocusEvent* event) {
    QFocusEvent entered(event->type(), Qt::OtherFocusReason); // no reason to select it all
    QLineEdit::focusInEvent(&entered);
}

QRect ChangeBox::contents() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
}

void ChangeBox::contextMenuEvent(QContextMenuEvent* event) {
    if (WindowSystem::current().knowsWindowPlacement()) {
        QLineEdit::contextMenuEvent(event); // the toolkit keeps it on the screen
        return;
    }
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A window on the screen holds a menu inside it: the menu opens above
    // and to the left of the point where below and to the right it would
    // pass the window's edge.
    const QSize size = menu->sizeHint();
    const QRect inside(window()->mapToGlobal(QPoint()), window()->size());
    QPoint at = event->globalPos();
    if (at.y() + size.height() > inside.bottom() + 1)
        at.ry() = std::max(inside.top(), at.y() - size.height());
    if (at.x() + size.width() > inside.right() + 1)
        at.rx() = std::max(inside.left(), at.x() - size.width());
    menu->popup(at);
}

int ChangeBox::textRoom() const {
    return contents().marginsRemoved(textMargins()).width() - 2 * INNER_MARGIN - CURSOR_WIDTH;
}

void ChangeBox::fit() {
    setFont(fittedFont(m_font, text(), textRoom()));
    holdLine();
}

void ChangeBox::holdLine() {
    // A line edit centres its text by the height of the text's bounding box,
    // which a character from another face with a taller line (the full-width
    // yen, a rupee or baht sign) makes taller, and the digits would move up.
    // Centred once by the font's own line and held there from the top, the
    // text stands where it always does.
    const int top = (contents().height() - QFontMetrics(font()).height() + 1) / 2 - TOP_MARGIN;
    QMargins margins = textMargins();
    margins.setTop(std::max(0, top));
    setTextMargins(margins);
}
