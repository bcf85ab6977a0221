// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <string_view>

// What the user dragged onto the slot: one of the coins, in the coin table's
// order, or any other picture (the can).
enum class DropSource { Coin5c, Coin10c, Coin20c, Coin50c, Coin1d, Coin2d, OtherPicture };

struct Coin {
    DropSource source;
    std::string_view picture; // name of the coin's picture on the panel
    std::string_view tooltip;
    double value; // dollars
};

// The coins in the order a drop is tested against them.
inline constexpr std::array<Coin, 6> COINS = {{
    {DropSource::Coin5c, "img5c", "5 cent", 0.05},
    {DropSource::Coin10c, "img10c", "10 cent", 0.1},
    {DropSource::Coin20c, "img20c", "20 cent", 0.2},
    {DropSource::Coin50c, "img50c", "50 cent", 0.5},
    {DropSource::Coin1d, "img1d", "1 dollar", 1.0},
    {DropSource::Coin2d, "img2d", "2 dollar", 2.0},
}};

// The coin that `source` names, or nullptr for any other picture.
constexpr const Coin* findCoin(DropSource source) {
    for (const Coin& coin : COINS) {
        if (coin.source == source)
            return &coin;
    }
    return nullptr;
}

// The coin shown by the picture called `picture`, or nullptr.
constexpr const Coin* findCoin(std::string_view picture) {
    for (const Coin& coin : COINS) {
        if (coin.picture == picture)
            return &coin;
    }
    return nullptr;
}
