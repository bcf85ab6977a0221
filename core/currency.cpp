// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "core/currency.h"

#include <QLocale>

#include <cmath>

QString formatCurrency(double amount) {
    return QLocale().toCurrencyString(amount);
}

std::int64_t toCents(double dollars) {
    return std::llround(dollars * 100.0);
}
