// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/a11y/textpieces.h"

#include <QList>

namespace {

// Where each piece of `text` starts, and last its length.
QList<int> cuts(const QString& text, QAccessible::TextBoundaryType boundary) {
    const int length = static_cast<int>(text.size());
    // Empty text keeps this single entry, so it has a start but no piece.
    QList<int> starts{0};
    for (int i = 1; i < length; ++i) {
        bool cut = false;
        switch (boundary) {
        case QAccessible::CharBoundary:
            // A surrogate pair stays whole, since a cut between its halves would split one code
            // point.
            cut = !(text[i].isLowSurrogate() && text[i - 1].isHighSurrogate());
            break;
        case QAccessible::WordBoundary:
            cut = !text[i].isSpace() && text[i - 1].isSpace();
            break;
        case QAccessible::SentenceBoundary:
        case QAccessible::ParagraphBoundary:
        case QAccessible::LineBoundary:
            cut = text[i - 1] == u'\n';
            break;
        case QAccessible::NoBoundary:
            break;
        }
        if (cut)
            starts << i;
    }
    // For empty text the length would repeat the 0 and make a false empty piece.
    if (length > 0)
        starts << length;
    return starts;
}

} // namespace

QString textPiece(const QString& text, QAccessible::TextBoundaryType boundary, Side side,
                  int offset, int* start, int* end) {
    const int length = static_cast<int>(text.size());
    *start = *end = -1;
    if (offset < 0 || offset > length)
        return {};
    const QList<int> at = cuts(text, boundary);
    // The piece the offset lies in; at the end, the last one, or for
    // characters the empty one after it.
    int piece = 0;
    while (piece + 1 < at.size() && at[piece + 1] <= offset)
        ++piece;
    // The loop has stopped at the closing length, which starts no piece, so this steps back to the
    // last one: for words in "5 cent" the cuts are 0, 2 and 6, and offset 6 gives piece 1, "cent".
    if (offset == length && length > 0 && boundary != QAccessible::CharBoundary)
        piece = static_cast<int>(at.size()) - 2;
    if (side == Side::Before)
        --piece;
    else if (side == Side::After)
        ++piece;
    // Before the first piece the range collapses to 0, past the last to the length, unlike the -1
    // of an offset outside the text.
    if (piece < 0 || piece + 1 >= at.size()) {
        *start = *end = piece < 0 ? 0 : length;
        return {};
    }
    *start = at[piece];
    *end = at[piece + 1];
    return text.mid(*start, *end - *start);
}
