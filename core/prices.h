// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include "core/machinestate.h"

// Price of each selection in dollars, by selection index.
inline constexpr std::array<double, SELECTION_COUNT> PRICE_TABLE = {
    1.8, 2.0, 2.2, 2.2, 2.2, 2.2, 2.2, 2.2, 2.2, 2.4,
};
