// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "coinfixture.h"
#include "core/currency.h"
#include "core/vending.h"
#include "display/characters.h"
#include "display/display.h"
#include "machinetest.h"

#include <QLocale>
#include <QTest>

#include <algorithm>
#include <cmath>

// The machine under whatever locale the environment asks for, as the program
// runs: amounts are formatted with the default (system) locale, never fixed
// here. CTest runs this once per locale setting (see CMakeLists.txt) and says
// what each run should find in VM_EXPECTED_LOCALE (QLocale().name()),
// VM_EXPECTED_CURRENCY (ISO code, "none" for none) and VM_EXPECTED_ZERO (the
// zero digit's code point in hex).

namespace {

const char* const LOCALE_VARIABLES[] = {"LANG",       "LANGUAGE",      "LC_ALL",      "LC_CTYPE",
                                        "LC_NUMERIC", "LC_MONETARY",   "LC_MESSAGES", "LC_TIME",
                                        "LC_COLLATE", "LC_MEASUREMENT"};

// `text` with everything outside ASCII written as <U+XXXX>, for the log.
QString escaped(const QString& text) {
    QString out;
    for (char32_t c : text.toUcs4()) {
        if (c >= 0x20 && c < 0x7f)
            out += QChar(c);
        else
            out += QStringLiteral("<U+%1>").arg(
                QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'));
    }
    return out;
}

char32_t zeroDigit() {
    const QList<uint> zero = QLocale().zeroDigit().toUcs4();
    return zero.isEmpty() ? U'0' : zero.first();
}

// What is wrong with `text` as the written form of `amount`, or an empty
// string: it must be valid UTF-16, use the locale's digits only, spell the
// amount to the cent or to the whole unit (currencies without decimals),
// and carry nothing that reads as a minus sign.
QString unreadable(const QString& text, double amount) {
    const QString what = QStringLiteral(" in \"%1\" (%2)").arg(text, escaped(text));
    if (text.isEmpty())
        return QStringLiteral("empty");
    if (!QStringView(text).isValidUtf16())
        return QStringLiteral("half a surrogate pair") + what;
    const char32_t zero = zeroDigit();
    QString digits;
    for (char32_t c : text.toUcs4()) {
        if (!QChar::isDigit(c))
            continue;
        if (c < zero || c > zero + 9)
            return QStringLiteral("a digit U+%1 not of this locale").arg(uint(c), 4, 16) + what;
        digits += QChar(u'0' + int(c - zero));
    }
    auto digitsOf = [amount](int decimals) {
        QString all = QString::number(amount, 'f', decimals);
        all.removeIf([](QChar c) { return !c.isDigit(); });
        return all;
    };
    if (digits != digitsOf(2) && digits != digitsOf(0))
        return QStringLiteral("digits %1 for %2").arg(digits).arg(amount, 0, 'f', 2) + what;
    const QString negative = QLocale().negativeSign();
    if (!negative.isEmpty() && text.contains(negative))
        return QStringLiteral("the locale's negative sign") + what;
    for (char16_t minus :
         {u'-', u'\u2212', u'\uFE63', u'\uFF0D', u'(', u')', u'\uFF08', u'\uFF09'}) {
        if (text.contains(minus))
            return QStringLiteral("a minus sign or bracket") + what;
    }
    return {};
}

#define VERIFY_AMOUNT(text, amount)                                                                \
    do {                                                                                           \
        const QString problem = unreadable((text), (amount));                                      \
        QVERIFY2(problem.isEmpty(), qPrintable(problem));                                          \
    } while (false)

} // namespace

class TestLocale : public MachineTest {
    Q_OBJECT

private slots:
    // Logs what this run tried, and checks that the environment made the
    // locale CMakeLists.txt expects.
    void initTestCase() {
        QStringList variables;
        for (const char* name : LOCALE_VARIABLES) {
            if (qEnvironmentVariableIsSet(name))
                variables << QStringLiteral("%1=%2").arg(name, qEnvironmentVariable(name));
        }
        const QLocale locale;
        const QString currency = locale.currencySymbol(QLocale::CurrencyIsoCode);
        const QString sample = formatCurrency(1234567.89);
        qInfo("%s -> locale %s, currency %s, zero digit U+%04X, 1234567.89 as \"%s\" (%s)",
              qPrintable(variables.join(u' ')), qPrintable(locale.name()),
              qPrintable(currency.isEmpty() ? QStringLiteral("none") : currency), uint(zeroDigit()),
              qPrintable(sample), qPrintable(escaped(sample)));

        if (qEnvironmentVariableIsSet("VM_EXPECTED_LOCALE"))
            QCOMPARE(locale.name(), qEnvironmentVariable("VM_EXPECTED_LOCALE"));
        if (qEnvironmentVariableIsSet("VM_EXPECTED_CURRENCY")) {
            const QString expected = qEnvironmentVariable("VM_EXPECTED_CURRENCY");
            QCOMPARE(currency, expected == u"none" ? QString() : expected);
        }
        if (qEnvironmentVariableIsSet("VM_EXPECTED_ZERO"))
            QCOMPARE(uint(zeroDigit()),
                     qEnvironmentVariable("VM_EXPECTED_ZERO").toUInt(nullptr, 16));
    }

    void amountsAreWrittenInTheLocalesDigits_data() {
        QTest::addColumn<double>("amount");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("smallest coin") << 0.05;
        QTest::newRow("cheapest price") << 1.8;
        QTest::newRow("one step under a dollar") << std::nextafter(1.0, 0.0);
        QTest::newRow("millions") << 1234567.89;
        QTest::newRow("billions") << 12345678901.23;
    }
    void amountsAreWrittenInTheLocalesDigits() {
        QFETCH(double, amount);
        VERIFY_AMOUNT(formatCurrency(amount), amount);
    }

    // Drops, a sale paid exactly, a sale with change, a price shown for too
    // little credit, and a refund, all in the locale's amounts.
    void aCustomerSeesLocalAmountsThroughout() {
        insert(state, "2d");
        QCOMPARE(state.marqueeText, formatCurrency(2.0));
        VERIFY_AMOUNT(state.marqueeText, 2.0);
        pressSelection(state, panel, 1);
        QCOMPARE(state.itemStock[1], 9);
        QCOMPARE(panel.displayText, formatCurrency(2.0));
        QCOMPARE(panel.changeText, formatCurrency(0.0));
        VERIFY_AMOUNT(panel.changeText, 0.0);
        QCOMPARE(state.marqueeText, IDLE_MESSAGE);
        releaseSelection(state, panel);

        insert(state, "2d 50c 20c");
        QCOMPARE(state.marqueeText, formatCurrency(2.7));
        VERIFY_AMOUNT(state.marqueeText, 2.7);
        pressSelection(state, panel, 0);
        QCOMPARE(state.itemStock[0], 9);
        QCOMPARE(panel.changeText, formatCurrency(0.9));
        VERIFY_AMOUNT(panel.changeText, 0.9);
        releaseSelection(state, panel);

        insert(state, "1d 5c");
        pressSelection(state, panel, 9);
        QVERIFY(state.displayFrozen);
        QCOMPARE(panel.displayText, formatCurrency(2.4));
        VERIFY_AMOUNT(panel.displayText, 2.4);
        releaseSelection(state, panel);
        QCOMPARE(state.marqueeText, formatCurrency(1.05));
        refund(state, panel);
        QCOMPARE(panel.changeText, formatCurrency(1.05));
        VERIFY_AMOUNT(panel.changeText, 1.05);
        QCOMPARE(state.credit, 0.0);
        QCOMPARE(state.marqueeText, IDLE_MESSAGE);
    }

    // A credit written longer than the display scrolls one character a tick,
    // characters being code points: each frame holds exactly the display's
    // width of them, whole, and the frames come round again after as many
    // ticks as the text has characters.
    void aLongAmountScrollsByCharacters_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("alwaysLong"); // longer than the display in every locale
        QTest::newRow("millions") << 1234567.89 << false;
        QTest::newRow("billions") << 12345678901.23 << true;
    }
    void aLongAmountScrollsByCharacters() {
        QFETCH(double, amount);
        QFETCH(bool, alwaysLong);
        state.credit = amount;
        dropOnSlot(state, DropSource::OtherPicture); // shows the credit, adds nothing
        const QString text = state.marqueeText;
        QCOMPARE(text, formatCurrency(amount));
        const QList<uint> characters = text.toUcs4(); // QList<char32_t> from Qt 6.5
        const qsizetype length = characterCount(text);
        QCOMPARE(length, characters.size());
        if (alwaysLong)
            QVERIFY2(length > DISPLAY_WIDTH, qPrintable(escaped(text)));
        const qsizetype width = std::min<qsizetype>(DISPLAY_WIDTH, length);
        const qsizetype period = length > DISPLAY_WIDTH ? length : 1;

        QStringList frames;
        for (qsizetype tick = 1; tick <= 2 * length + 1; ++tick) {
            displayTick(state, panel);
            const QString& frame = panel.displayText;
            QVERIFY2(QStringView(frame).isValidUtf16(), qPrintable(escaped(frame)));
            QCOMPARE(characterCount(frame), width);
            QString expected;
            for (qsizetype k = 0; k < width; ++k)
                expected += QString::fromUcs4(
                    reinterpret_cast<const char32_t*>(&characters[(tick % period + k) % length]),
                    1);
            QCOMPARE(frame, expected);
            frames << frame;
            if (tick % period == 0)
                QCOMPARE(state.marqueeText, text);
        }
        for (qsizetype i = 0; i + period < frames.size(); ++i)
            QCOMPARE(frames[i], frames[i + period]);
    }
};

QTEST_GUILESS_MAIN(TestLocale)
#include "tst_locale.moc"
