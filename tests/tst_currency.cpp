// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "core/currency.h"

#include <QLocale>
#include <QTest>

#include <cmath>

class TestCurrency : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void formatsInUnitedStatesEnglish_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("price") << 1.8 << "$1.80";
        QTest::newRow("smallest coin") << 0.05 << "$0.05";
        QTest::newRow("zero") << 0.0 << "$0.00";
        QTest::newRow("one step under a dollar") << std::nextafter(1.0, 0.0) << "$1.00";
        QTest::newRow("grouping") << 1234.5 << "$1,234.50";
    }
    void formatsInUnitedStatesEnglish() {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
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
        QLocale::setDefault(QLocale(locale));
        const QString text = formatCurrency(amount);
        QVERIFY2(text.contains(digits), qPrintable(text));
        QVERIFY2(text.contains(symbol), qPrintable(text));
        for (char16_t minus : {u'-', u'(', u'\u2212'})
            QVERIFY2(!text.contains(minus), qPrintable(text));
        if (locale == u"ja_JP")
            QVERIFY2(!text.contains(u'.'), qPrintable(text));
    }

    void roundsToTheNearestCent_data() {
        QTest::addColumn<double>("dollars");
        QTest::addColumn<qint64>("cents");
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

QTEST_GUILESS_MAIN(TestCurrency)
#include "tst_currency.moc"
