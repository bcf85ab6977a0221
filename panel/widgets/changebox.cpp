// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/widgets/changebox.h"

#include "panel/widgets/fonts.h"

#include <QFocusEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {
// QLineEdit keeps this many pixels clear on each side of its text, and one
// more for the cursor after it, before it scrolls.
constexpr int INNER_MARGIN = 2;
constexpr int CURSOR_WIDTH = 1;
} // namespace

ChangeBox::ChangeBox(const QFont& font, QWidget* parent) : QLineEdit(parent), m_font(font) {
    setReadOnly(true);
    setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    setFont(font);
    connect(this, &QLineEdit::textChanged, this, &ChangeBox::fit);
}

void ChangeBox::focusInEvent(QFocusEvent* event) {
    QFocusEvent entered(event->type(), Qt::OtherFocusReason); // no reason to select it all
    QLineEdit::focusInEvent(&entered);
}

int ChangeBox::textRoom() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    return contents.width() - 2 * INNER_MARGIN - CURSOR_WIDTH;
}

void ChangeBox::fit() {
    setFont(fittedFont(m_font, text(), textRoom()));
}
