// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include "core/coins.h"
#include "core/machinestate.h"
#include "core/vending.h"

#include <QList>
#include <QString>
#include <QStringList>

// The coins' values as the drops below are written, in the order of COINS.
inline const QStringList COIN_WORDS = {"5c", "10c", "20c", "50c", "1d", "2d"};

// Drops written as text, in order: "20c 50c 10c 1d can". "can" is a picture
// that is not a coin; the other words are the coins' values.
inline QList<DropSource> parseDrops(const QString& text) {
    QList<DropSource> drops;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (word == u"can") {
            drops << DropSource::OtherPicture;
            continue;
        }
        const qsizetype coin = COIN_WORDS.indexOf(word);
        Q_ASSERT_X(coin >= 0, "parseDrops", qPrintable(word));
        drops << COINS[coin].source;
    }
    return drops;
}

// Drops each of `drops` (written as for parseDrops) on the slot in turn.
inline void insert(MachineState& state, const QString& drops) {
    for (DropSource source : parseDrops(drops))
        dropOnSlot(state, source);
}
