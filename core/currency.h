// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>

// The locale the environment names for money: LC_ALL, else LC_MONETARY,
// else LANG, the first that is set and not empty, as the C library reads
// them; "C" when none is. LC_NUMERIC and the rest play no part.
QString moneyLocaleName();

// The locale whose money settings write amounts: the one moneyLocaleName()
// names, or the one setMoneyLocale() chose.
QLocale moneyLocale();
// Makes `locale` write every amount from now on. The program never calls
// it; tests fix the money settings with it.
void setMoneyLocale(const QLocale& locale);

// How many decimals `locale` writes its currency with (2 for the dollar or
// the euro, 3 for the Kuwaiti dinar, 0 for the yen).
int currencyDecimals(const QLocale& locale);

// `amount` written wholly in `locale`'s currency format: its symbol and the
// symbol's place, its digits, separators and currency decimals. An amount
// with cents that those decimals would round away keeps them, written to
// two decimals ("￥1.75" in Japanese), so that no amount reads as another.
QString formatCurrency(double amount, const QLocale& locale);
// `amount` in the money locale's format (moneyLocale()).
QString formatCurrency(double amount);

// `text` without the invisible marks that set the direction of the text
// around them (U+200E, U+200F, U+061C and the embeddings, overrides and
// isolates). Qt writes U+200F after an Arabic amount, and from 6.8 before
// it too; the amount's own letters already set its direction.
QString withoutDirectionMarks(QString text);
// `amount` as the display shows it: formatCurrency(amount) without the
// direction marks, which would each take one of the display's cells and one
// step of its scrolling while showing nothing.
QString displayAmount(double amount);

// `dollars` rounded to the nearest whole cent.
std::int64_t toCents(double dollars);
