// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <array>

// What the user dragged onto the slot: one of the coins, in the coin table's
// order, or any other picture (the can).
enum class DropSource { Coin5c, Coin10c, Coin20c, Coin50c, Coin1d, Coin2d, OtherPicture };

struct Coin {
    DropSource source;
    double value; // dollars
};

// The coins in the order a drop is tested against them.
inline constexpr std::array<Coin, 6> COINS = {{
    {DropSource::Coin5c, 0.05},
    {DropSource::Coin10c, 0.1},
    {DropSource::Coin20c, 0.2},
    {DropSource::Coin50c, 0.5},
    {DropSource::Coin1d, 1.0},
    {DropSource::Coin2d, 2.0},
}};

// The coin that `source` names, or nullptr for any other picture.
constexpr const Coin* findCoin(DropSource source) {
    for (const Coin& coin : COINS) {
        if (coin.source == source)
            return &coin;
    }
    return nullptr;
}
