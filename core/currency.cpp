// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "core/currency.h"

#include <QByteArray>

#include <cmath>
#include <optional>

namespace {

constexpr int MOST_DECIMALS = 4; // no currency has more

struct Money {
    QLocale locale;
    int decimals;
};

std::optional<Money>& chosen() {
    static std::optional<Money> money;
    return money;
}

const Money& money() {
    std::optional<Money>& stored = chosen();
    if (!stored)
        setMoneyLocale(QLocale(moneyLocaleName()));
    return *stored;
}

// `amount` in `locale`'s money format with `decimals`, or with two where
// fewer would round its cents away.
QString written(double amount, const QLocale& locale, int decimals) {
    const std::int64_t cents = toCents(amount);
    const bool centsLost =
        (decimals == 0 && cents % 100 != 0) || (decimals == 1 && cents % 10 != 0);
    return locale.toCurrencyString(static_cast<double>(cents) / 100.0, QString(),
                                   centsLost ? 2 : decimals);
}

} // namespace

QString moneyLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_MONETARY", "LANG"}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty())
            return QString::fromLocal8Bit(value);
    }
    return QStringLiteral("C");
}

QLocale moneyLocale() {
    return money().locale;
}

void setMoneyLocale(const QLocale& locale) {
    chosen() = Money{locale, currencyDecimals(locale)};
}

int currencyDecimals(const QLocale& locale) {
    // The toolkit writes a currency with its own decimals unless told how
    // many; find the count that writes the same.
    const QString own = locale.toCurrencyString(0.0);
    for (int decimals = 0; decimals <= MOST_DECIMALS; ++decimals) {
        if (locale.toCurrencyString(0.0, QString(), decimals) == own)
            return decimals;
    }
    return 2;
}

QString formatCurrency(double amount, const QLocale& locale) {
    return written(amount, locale, currencyDecimals(locale));
}

QString formatCurrency(double amount) {
    const Money& current = money();
    return written(amount, current.locale, current.decimals);
}

// Qt 6.4–6.8: amounts carry direction marks; see currency.h.
QString withoutDirectionMarks(QString text) {
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return u == u'\u061C' || u == u'\u200E' || u == u'\u200F' ||
               (u >= u'\u202A' && u <= u'\u202E') || (u >= u'\u2066' && u <= u'\u2069');
    });
    return text;
}

QString displayAmount(double amount) {
    return withoutDirectionMarks(formatCurrency(amount));
}

std::int64_t toCents(double dollars) {
    return std::llround(dollars * 100.0);
}
