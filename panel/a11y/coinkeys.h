// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#pragma once

#include "core/coins.h"
#include "panel/a11y/keystrokes.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// The keys 1 to 6 insert the coins, in the coin table's order, wherever the
// focus is in the window (a read-only text box does not keep them): a way to
// pay for those who cannot drag. Each stroke of a key is one coin, however
// fast they come; a key held down is one coin (see KeyStrokes).
class CoinKeys : public QObject {
public:
    CoinKeys(QWidget* window, std::function<void(DropSource)> insert, KeyStrokes::Clock clock = {});

    // The key that inserts `coin`: "1" for the first coin of the table.
    static QString keyOf(const Coin& coin);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    std::function<void(DropSource)> m_insert;
    KeyStrokes m_strokes;
};
