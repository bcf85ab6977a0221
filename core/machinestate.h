// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

inline constexpr int SELECTION_COUNT = 10;
inline constexpr int DISPLAY_WIDTH = 14;
inline constexpr std::int16_t INITIAL_STOCK = 10;

inline const QString IDLE_MESSAGE = QStringLiteral(" Vending Machine - Insert Money ");
inline const QString OUT_OF_ORDER_MESSAGE = QStringLiteral(" Out of order ");

// The whole state of the machine. Money is in dollars, held as doubles.
struct MachineState {
    double credit = 0.0;
    std::optional<double> changeAmount; // the last change or refund paid out
    QString marqueeText;                // what the display cycles through
    bool displayFrozen = false;
    std::array<double, SELECTION_COUNT> itemPrice{};
    std::array<std::int16_t, SELECTION_COUNT> itemStock{};
};
