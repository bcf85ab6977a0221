// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How the machine and its panel should behave, written out again from scratch
// for the tests: money in whole cents, texts as plain ASCII strings, amounts
// written the way en_US writes dollars. Nothing here calls the machine's own
// code, so the two can be run side by side and compared.
namespace reference {

// Everything that can happen to the machine. Load starts a new machine.
enum class Event : std::uint8_t {
    Drop5c,
    Drop10c,
    Drop20c,
    Drop50c,
    Drop1d,
    Drop2d,
    DropCan,
    Refund,
    Press0, // Press0 + i presses selection i
    Press9 = Press0 + 9,
    Release,
    DisplayTick,
    CanTick,
    Load,
};
inline constexpr int EVENT_COUNT = int(Event::Load) + 1;

inline constexpr int SELECTIONS = 10;
inline constexpr int FULL_STOCK = 10;
inline constexpr int WIDTH = 14; // characters on the display
inline constexpr std::array<std::int64_t, 6> COIN_CENTS = {5, 10, 20, 50, 100, 200};
inline constexpr std::array<std::int64_t, SELECTIONS> PRICE_CENTS = {180, 200, 220, 220, 220,
                                                                     220, 220, 220, 220, 240};
inline constexpr std::string_view IDLE = " Vending Machine - Insert Money ";
inline constexpr std::string_view OUT_OF_ORDER = " Out of order ";

inline constexpr bool isDrop(Event e) {
    return e <= Event::DropCan;
}
inline constexpr bool isCoin(Event e) {
    return e < Event::DropCan;
}
inline constexpr bool isPress(Event e) {
    return e >= Event::Press0 && e <= Event::Press9;
}
inline constexpr int selectionOf(Event e) {
    return int(e) - int(Event::Press0);
}
inline constexpr Event press(int selection) {
    return Event(int(Event::Press0) + selection);
}

inline std::string eventName(Event e) {
    static constexpr std::array<std::string_view, 7> drops = {"5c", "10c", "20c", "50c",
                                                              "1d", "2d",  "can"};
    if (isDrop(e))
        return std::string(drops[std::size_t(e)]);
    if (isPress(e))
        return "press " + std::to_string(selectionOf(e));
    switch (e) {
    case Event::Refund:
        return "refund";
    case Event::Release:
        return "release";
    case Event::DisplayTick:
        return "tick";
    case Event::CanTick:
        return "can-tick";
    case Event::Load:
        return "load";
    default:
        return "?";
    }
}

// `cents` as en_US writes an amount of dollars: "$1,234.05".
inline std::string dollars(std::int64_t cents) {
    const std::string whole = std::to_string(cents / 100);
    std::string text = "$";
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            text += ',';
        text += whole[i];
    }
    const auto part = cents % 100;
    text += '.';
    text += char('0' + part / 10);
    text += char('0' + part % 10);
    return text;
}

struct Machine {
    // the machine
    std::int64_t creditCents = 0;
    std::optional<std::int64_t> changeCents; // the last change or refund paid
    std::string marquee{IDLE};
    bool frozen = false;
    std::array<int, SELECTIONS> stock{};

    // the panel as the machine left it
    std::string displayText = "Vending Machin";
    std::string changeText;
    int canTop = 6000; // twips
    int displayTimer = 500;
    int canTimer = 0;

    // money that went in and out since the load
    std::int64_t coinsInCents = 0;
    std::int64_t paidOutCents = 0;
    std::int64_t salesCents = 0;

    Machine() { stock.fill(FULL_STOCK); }

    void apply(Event e) {
        if (isDrop(e)) {
            if (isCoin(e)) {
                creditCents += COIN_CENTS[std::size_t(e)];
                coinsInCents += COIN_CENTS[std::size_t(e)];
            }
            marquee = dollars(creditCents);
        } else if (isPress(e)) {
            pressSelection(selectionOf(e));
        } else {
            switch (e) {
            case Event::Refund:
                payOut(creditCents);
                creditCents = 0;
                marquee = IDLE;
                break;
            case Event::Release:
                marquee = creditCents == 0 ? std::string(IDLE) : dollars(creditCents);
                frozen = false;
                displayTimer = 500;
                break;
            case Event::DisplayTick:
                if (frozen)
                    break;
                if (marquee.size() > std::size_t(WIDTH))
                    std::rotate(marquee.begin(), marquee.begin() + 1, marquee.end());
                displayText = marquee.substr(0, WIDTH);
                break;
            case Event::CanTick:
                if (canTop < 7000)
                    canTop += 100;
                else
                    canTimer = 0;
                break;
            case Event::Load:
                *this = Machine{};
                break;
            default:
                break;
            }
        }
    }

private:
    void payOut(std::int64_t cents) {
        changeCents = cents;
        changeText = dollars(cents);
        paidOutCents += cents;
    }

    void pressSelection(int i) {
        if (stock[i] <= 0) {
            marquee = OUT_OF_ORDER;
            return;
        }
        const std::int64_t price = PRICE_CENTS[i];
        frozen = true;
        displayTimer = 0;
        displayText = dollars(price);
        if (creditCents <= 0 || creditCents < price)
            return;
        canTop = 6000;
        canTimer = 50;
        payOut(creditCents - price);
        salesCents += price;
        creditCents = 0;
        --stock[i];
        marquee = IDLE;
        frozen = false;
        displayTimer = 500;
    }
};

} // namespace reference
