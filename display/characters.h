// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// Text measured in characters (Unicode code points), so that a character
// outside the Basic Multilingual Plane is never split in two.

qsizetype characterCount(const QString& text);

// `text` from its second character to its end, followed by its first.
QString rotatedLeft(const QString& text);

// `text`'s last character followed by the rest: rotatedLeft undone.
QString rotatedRight(const QString& text);

// The first `count` characters of `text`, or all of it when it is shorter.
QString firstCharacters(const QString& text, qsizetype count);
