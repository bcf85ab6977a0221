// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessible>
#include <QString>

// Qt 6.4–6.8: the toolkit's text lookup can loop for ever; docs/workarounds.md.
// The pieces a screen reader reads a short text by, worked out here rather
// than by the toolkit's general text lookup, which can loop for ever on
// amounts. A character is one code point; a word runs from the start of a
// word to the start of the next, or from the start of the text to its first
// word; a line, sentence or paragraph runs to the end of a line; no boundary
// is the whole text. The piece at the text's end is its last piece, or
// nothing for characters.
enum class Side { Before, At, After };

// The piece of `text` on `side` of `offset` (0 to its length), from `*start`
// to `*end`. An empty piece for an offset outside the text, with both -1.
QString textPiece(const QString& text, QAccessible::TextBoundaryType boundary, Side side,
                  int offset, int* start, int* end);
