// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/widgets/fonts.h"

#include "core/currency.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRawFont>
#include <QStringList>

#include <cmath>

namespace {

constexpr double PIXELS_PER_POINT = 96.0 / 72.0;

} // namespace

QStringList fontFamilies(FontFace face) {
    if (face == FontFace::Mono)
        return {"Courier New", "Liberation Mono", "Cousine", "DejaVu Sans Mono", "Monospace"};
    return {"MS Sans Serif", "Liberation Sans", "Arimo", "Arial", "DejaVu Sans", "Sans Serif"};
}

namespace {

// The wanted families that are installed, in order; all wanted ones when
// none is. A family that is missing costs the font database a search of
// every installed face for stand-ins.
QStringList installedFamilies(FontFace face) {
    static const QStringList installed = QFontDatabase::families();
    QStringList found;
    for (const QString& family : fontFamilies(face)) {
        if (installed.contains(family, Qt::CaseInsensitive))
            found << family;
    }
    return found.isEmpty() ? fontFamilies(face) : found;
}

// What the panel writes in `face` besides plain ASCII: the fixed-pitch face
// shows amounts in the regional format; the captions are ASCII only.
QString characters(FontFace face) {
    return face == FontFace::Mono ? formatCurrency(1234567.89) + formatCurrency(0.0) : QString();
}

// Each further family of a font costs a face loaded at once. `font` keeps
// only its first family where that one has every character the panel
// writes in it, which is so wherever amounts are written in Latin letters.
void dropUnneededFamilies(QFont& font, FontFace face) {
    const QStringList all = font.families();
    if (all.size() < 2)
        return;
    font.setFamilies({all.front()});
    const QRawFont first = QRawFont::fromFont(font); // the face the font shows anyway
    for (const uint character : characters(face).toUcs4()) {
        if (!first.supportsCharacter(character)) {
            font.setFamilies(all); // the others stand in, as they always have
            return;
        }
    }
}

} // namespace

QFont panelFont(FontFace face, double points, int columns, int width) {
    QFont font;
    font.setFamilies(installedFamilies(face));
    font.setStyleHint(face == FontFace::Mono ? QFont::TypeWriter : QFont::SansSerif);
    font.setFixedPitch(face == FontFace::Mono);
    font.setBold(true);
    font.setPixelSize(qRound(points * PIXELS_PER_POINT));
    dropUnneededFamilies(font, face);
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
