// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "core/currency.h"

#include <QLocale>
#include <QTest>

#include <cmath>

// Checks how amounts of money are written, shown and rounded to cents, through Qt Test tables: a
// slot ending in _data fills rows, and the slot of the same name then runs once for each row. What
// the tests share is the money locale set with setMoneyLocale, which formatCurrency uses when it
// is given no locale. A test that depends on that locale sets it before it formats, and the
// cleanup after each row puts United States English back.
class TestCurrency : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each data row, even one that failed and returned early, so a yen or
    // dinar row can't pass its locale on to the next.
    void cleanup() { setMoneyLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Each amount wholly in the money locale's format, written out by hand:
    // symbol and its place, digits, separators and the currency's decimals.
    // Where those are fewer than the cents need (the yen has none), an
    // amount with cents keeps them, so that a credit never reads as a price.
    void writesWhatTheMoneyLocaleWrites_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("en_US") << "en_US" << 13.05 << "$13.05";
        // The space before the symbol is a no-break space, written as an escape because a plain
        // space would look the same here and fail the comparison.
        QTest::newRow("de_DE") << "de_DE" << 13.05 << "13,05\u00A0€";
        QTest::newRow("de_DE grouping") << "de_DE" << 1234.5 << "1.234,50\u00A0€";
        QTest::newRow("fr_CH") << "fr_CH" << 2.2 << "2,20\u00A0CHF";
        // The symbol is the full-width yen sign; the narrower ¥ is another character and would not
        // match.
        QTest::newRow("ja_JP a whole amount") << "ja_JP" << 2.0 << "￥2";
        QTest::newRow("ja_JP zero") << "ja_JP" << 0.0 << "￥0";
        QTest::newRow("ja_JP a credit of 1.75") << "ja_JP" << 1.75 << "￥1.75";
        QTest::newRow("ja_JP a price of 1.80") << "ja_JP" << 1.8 << "￥1.80";
        QTest::newRow("ja_JP five cents") << "ja_JP" << 0.05 << "￥0.05";
        // The largest double below 2 still counts as a whole amount. Were it tested for cents
        // before rounding, it would read ￥2.00.
        QTest::newRow("ja_JP one step under 2") << "ja_JP" << std::nextafter(2.0, 0.0) << "￥2";
        // Qt 6.8 starts an Arabic amount with a right-to-left mark as well.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QTest::newRow("ar_KW three decimals") << "ar_KW" << 13.05 << "\u200F١٣٫٠٥٠\u00A0د.ك.\u200F";
        QTest::newRow("ar_EG") << "ar_EG" << 1.8 << "\u200F١٫٨٠\u00A0ج.م.\u200F";
#else
        // Just the leading mark differs from the rows above. The mark at the end follows the
        // symbol under either Qt, so it stays in both branches.
        QTest::newRow("ar_KW three decimals") << "ar_KW" << 13.05 << "١٣٫٠٥٠\u00A0د.ك.\u200F";
        QTest::newRow("ar_EG") << "ar_EG" << 1.8 << "١٫٨٠\u00A0ج.م.\u200F";
#endif
        QTest::newRow("C") << "C" << 1234.5 << "1234.50";
    }
    void writesWhatTheMoneyLocaleWrites() {
        QFETCH(QString, locale);
        QFETCH(double, amount);
        QFETCH(QString, text);
        // The locale is passed before it becomes the money locale. After an earlier row's cleanup
        // that is still United States English, so a ja_JP row passes here only if the argument
        // decides.
        QCOMPARE(formatCurrency(amount, QLocale(locale)), text);
        setMoneyLocale(QLocale(locale));
        QCOMPARE(formatCurrency(amount), text);
    }

    // The display shows the amount without the invisible direction marks,
    // the same on every Qt: each would take a cell and a scroll step.
    void theDisplayShowsNoDirectionMarks_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("en_US") << "en_US" << 1234.5 << "$1,234.50";
        // No mark at either end, so one expected text serves every Qt, while the no-break space
        // stays.
        QTest::newRow("ar_KW") << "ar_KW" << 13.05 << "١٣٫٠٥٠\u00A0د.ك.";
        QTest::newRow("ar_EG") << "ar_EG" << 1.8 << "١٫٨٠\u00A0ج.م.";
    }
    void theDisplayShowsNoDirectionMarks() {
        QFETCH(QString, locale);
        QFETCH(double, amount);
        QFETCH(QString, shown);
        setMoneyLocale(QLocale(locale));
        QCOMPARE(displayAmount(amount), shown);
    }

    void withoutDirectionMarksKeepsEverythingElse() {
        // Marks stand at the start, between letters and at the end. An escape takes exactly four
        // hex digits, so the a to f after them are letters of the text.
        QCOMPARE(withoutDirectionMarks(
                     QStringLiteral("\u200Fa\u200Eb\u061Cc\u202Bd\u202Ce\u2067f\u2069")),
                 "abcdef");
        // Spaces, even invisible ones, are not direction marks.
        const QString spaces = QStringLiteral("\u00A0\u202F\u200B");
        QCOMPARE(withoutDirectionMarks(spaces), spaces);
    }

    // The currency's own count, whatever the amount: 0 for the yen, although 1.75 is written with
    // two decimals.
    void knowsEachCurrencysDecimals_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("decimals");
        QTest::newRow("dollar") << "en_US" << 2;
        QTest::newRow("euro") << "de_DE" << 2;
        QTest::newRow("yen") << "ja_JP" << 0;
        QTest::newRow("Kuwaiti dinar") << "ar_KW" << 3;
        QTest::newRow("Bahraini dinar") << "ar_BH" << 3;
        QTest::newRow("Icelandic krona") << "is_IS" << 0;
    }
    void knowsEachCurrencysDecimals() {
        QFETCH(QString, locale);
        QFETCH(int, decimals);
        QCOMPARE(currencyDecimals(QLocale(locale)), decimals);
    }

    void formatsInUnitedStatesEnglish_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("price") << 1.8 << "$1.80";
        QTest::newRow("smallest coin") << 0.05 << "$0.05";
        QTest::newRow("zero") << 0.0 << "$0.00";
        // Cutting off after the cents instead of rounding would give $0.99.
        QTest::newRow("one step under a dollar") << std::nextafter(1.0, 0.0) << "$1.00";
        QTest::newRow("grouping") << 1234.5 << "$1,234.50";
    }
    void formatsInUnitedStatesEnglish() {
        QFETCH(double, amount);
        QFETCH(QString, text);
        // Needed although cleanup sets the same locale: cleanup runs after a row, so it can't
        // prepare the first one.
        setMoneyLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(formatCurrency(amount), text);
    }

    // Other conventions: the amount's digits and the currency appear, and
    // nothing that reads as a minus sign.
    void formatsReadablyUnderOtherLocales_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("de_DE") << "de_DE" << 1.8 << "1,80"
                               << "€";
        QTest::newRow("de_DE grouping") << "de_DE" << 1234.5 << "1.234,50"
                                        << "€";
        QTest::newRow("fr_CH") << "fr_CH" << 2.2 << "2,20"
                               << "CHF";
        QTest::newRow("ja_JP has no decimals") << "ja_JP" << 2.0 << "2"
                                               << "￥";
        QTest::newRow("C") << "C" << 0.05 << "0.05"
                           << "";
        QTest::newRow("zero in de_DE") << "de_DE" << 0.0 << "0,00"
                                       << "€";
        QTest::newRow("zero in ja_JP") << "ja_JP" << 0.0 << "0"
                                       << "￥";
    }
    void formatsReadablyUnderOtherLocales() {
        QFETCH(QString, locale);
        QFETCH(double, amount);
        QFETCH(QString, digits);
        QFETCH(QString, symbol);
        setMoneyLocale(QLocale(locale));
        const QString text = formatCurrency(amount);
        QVERIFY2(text.contains(digits), qPrintable(text));
        QVERIFY2(text.contains(symbol), qPrintable(text));
        // The opening parenthesis is here because accounting styles put negative amounts in
        // parentheses.
        for (char16_t minus : {u'-', u'(', u'\u2212'})
            QVERIFY2(!text.contains(minus), qPrintable(text));
        // The search for "2" or "0" above would also succeed in ￥2.00 or ￥0.00, so the decimals
        // need this check of their own.
        if (locale == u"ja_JP") // whole amounts, written without decimals
            QVERIFY2(!text.contains(u'.'), qPrintable(text));
    }

    void roundsToTheNearestCent_data() {
        QTest::addColumn<double>("dollars");
        // Qt Test compares each value's type with its column's, so the rows write qint64(180); a
        // plain 180 is an int and would be refused at run time.
        QTest::addColumn<qint64>("cents");
        // Times 100 this is about 179.99999999999997, which truncation would turn into 179. The
        // next row guards the other side, where rounding up would give 221.
        QTest::newRow("one step under 1.80") << std::nextafter(1.8, 0.0) << qint64(180);
        QTest::newRow("one step over 2.20") << std::nextafter(2.2, 3.0) << qint64(220);
        QTest::newRow("five cents") << 0.05 << qint64(5);
        QTest::newRow("zero") << 0.0 << qint64(0);
    }
    void roundsToTheNearestCent() {
        QFETCH(double, dollars);
        QFETCH(qint64, cents);
        QCOMPARE(toCents(dollars), cents);
    }
};

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestCurrency)
#include "tst_currency.moc"
