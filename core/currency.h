// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <cstdint>

// `amount` in the user's regional currency format (the default QLocale).
QString formatCurrency(double amount);

// `dollars` rounded to the nearest whole cent.
std::int64_t toCents(double dollars);
