// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>
#include <QTextLayout>

// The glyph runs that `font`, with its fallbacks, lays `text` out in on one line.
inline QList<QGlyphRun> glyphRuns(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}
