#pragma once

#include "coins.h"

#include <QList>
#include <QString>
#include <QStringList>

// Drops written as text, in order: "20c 50c 10c 1d can". "can" is a picture
// that is not a coin; the other words are the coins' values.
inline QList<DropSource> parseDrops(const QString& text) {
    QList<DropSource> drops;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (word == u"can") {
            drops << DropSource::OtherPicture;
            continue;
        }
        const QString picture = QStringLiteral("img") + word;
        bool found = false;
        for (const Coin& coin : COINS) {
            if (QLatin1StringView(coin.picture.data(), coin.picture.size()) == picture) {
                drops << coin.source;
                found = true;
            }
        }
        Q_ASSERT_X(found, "parseDrops", qPrintable(word));
    }
    return drops;
}
