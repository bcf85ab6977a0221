// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "display/characters.h"

namespace {

// UTF-16 units taken by the character starting at `pos`.
qsizetype unitsAt(const QString& text, qsizetype pos) {
    // A surrogate without its partner counts as one unit, so a scan still advances and stays
    // inside the text.
    const bool pair =
        pos + 1 < text.size() && text[pos].isHighSurrogate() && text[pos + 1].isLowSurrogate();
    return pair ? 2 : 1;
}

} // namespace

qsizetype characterCount(const QString& text) {
    qsizetype count = 0;
    for (qsizetype pos = 0; pos < text.size(); pos += unitsAt(text, pos))
        ++count;
    return count;
}

QString rotatedLeft(const QString& text) {
    if (text.isEmpty())
        return text;
    const qsizetype first = unitsAt(text, 0);
    // "abc" becomes "bca"; a leading surrogate pair moves as a whole.
    return text.mid(first) + text.left(first);
}

QString rotatedRight(const QString& text) {
    if (text.isEmpty())
        return text;
    // Looking from the end, the low half comes first. The size test keeps the second index from
    // going below zero.
    const bool pair = text.size() >= 2 && text[text.size() - 1].isLowSurrogate() &&
                      text[text.size() - 2].isHighSurrogate();
    const qsizetype last = pair ? 2 : 1;
    return text.right(last) + text.left(text.size() - last);
}

QString firstCharacters(const QString& text, qsizetype count) {
    qsizetype pos = 0;
    for (qsizetype taken = 0; taken < count && pos < text.size(); ++taken)
        pos += unitsAt(text, pos);
    // `count` is in characters but left() takes UTF-16 units, which is what pos has added up.
    return text.left(pos);
}
