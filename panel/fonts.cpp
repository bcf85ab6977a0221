// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

#include <cmath>

namespace {

constexpr double PIXELS_PER_POINT = 96.0 / 72.0;

QStringList wanted(FontFace face) {
    if (face == FontFace::Mono)
        return {"Courier New", "Liberation Mono", "Cousine", "DejaVu Sans Mono", "Monospace"};
    return {"MS Sans Serif", "Liberation Sans", "Arimo", "Arial", "DejaVu Sans", "Sans Serif"};
}

// The first wanted family that is installed, alone: a missing family costs
// the font database a search of every installed face for stand-ins, and each
// further family a face loaded for characters the first one lacks, which the
// system's fallbacks give as well. All wanted families when none is there.
QStringList families(FontFace face) {
    static const QStringList installed = QFontDatabase::families();
    for (const QString& family : wanted(face)) {
        if (installed.contains(family, Qt::CaseInsensitive))
            return {family};
    }
    return wanted(face);
}

} // namespace

QFont panelFont(FontFace face, double points, int columns, int width) {
    QFont font;
    font.setFamilies(families(face));
    font.setStyleHint(face == FontFace::Mono ? QFont::TypeWriter : QFont::SansSerif);
    font.setFixedPitch(face == FontFace::Mono);
    font.setBold(true);
    font.setPixelSize(qRound(points * PIXELS_PER_POINT));
    if (columns > 0) {
        while (font.pixelSize() > 6 &&
               QFontMetricsF(font).horizontalAdvance(QString(columns, u'M')) > width)
            font.setPixelSize(font.pixelSize() - 1);
    }
    return font;
}

QFont fittedFont(QFont font, const QString& text, int width) {
    while (font.pixelSize() > 1 && std::ceil(QFontMetricsF(font).horizontalAdvance(text)) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}
