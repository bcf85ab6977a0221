// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "coinfixture.h"
#include "core/currency.h"
#include "core/vending.h"
#include "display/characters.h"
#include "display/display.h"
#include "machinetest.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cmath>

// The machine under whatever locale the environment asks for, as the program
// runs: amounts are written in the money settings the environment names,
// never fixed here. CTest runs this once per locale setting (see
// CMakeLists.txt) and says what each run should find: VM_EXPECTED_MONEY
// (the money locale's name), VM_EXPECTED_CURRENCY (ISO code, "none" for
// none), VM_EXPECTED_ZERO (the zero digit's code point in hex) and, written
// out by hand, VM_WRITES_<cents>: the text of that many cents, with <U+XXXX>
// for a character best not typed as itself.

namespace {

const char* const LOCALE_VARIABLES[] = {"LANG",       "LANGUAGE",      "LC_ALL",      "LC_CTYPE",
                                        "LC_NUMERIC", "LC_MONETARY",   "LC_MESSAGES", "LC_TIME",
                                        "LC_COLLATE", "LC_MEASUREMENT"};

// The amounts each run has written out by hand, in cents.
const int WRITTEN_CENTS[] = {175, 180, 200, 1305, 123450};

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

// `text` with each <U+XXXX> turned into its character, and each
// <MAJOR.MINOR:U+XXXX> into its character from that Qt on, into nothing
// before.
QString unescaped(QString text) {
    static const QRegularExpression code(
        QStringLiteral("<(?:([0-9]+)\\.([0-9]+):)?U\\+([0-9A-F]{4,6})>"));
    QRegularExpressionMatch match;
    while ((match = code.match(text)).hasMatch()) {
        const char32_t c = match.captured(3).toUInt(nullptr, 16);
        const bool since = match.hasCaptured(1);
        const bool written = !since || QT_VERSION >= QT_VERSION_CHECK(match.captured(1).toInt(),
                                                                      match.captured(2).toInt(), 0);
        text.replace(match.capturedStart(), match.capturedLength(),
                     written ? QString::fromUcs4(&c, 1) : QString());
    }
    return text;
}

char32_t zeroDigit() {
    const QList<uint> zero = moneyLocale().zeroDigit().toUcs4();
    return zero.isEmpty() ? U'0' : zero.first();
}

// What is wrong with `text` as the written form of `amount`, or an empty
// string: it must be valid UTF-16, use the money locale's digits only, read
// back as the amount to the cent (whole units only where it has no cents,
// trailing zeros beyond the cents allowed), and carry nothing that reads as
// a minus sign.
QString unreadable(const QString& text, double amount) {
    const QString what = QStringLiteral(" in \"%1\" (%2)").arg(text, escaped(text));
    if (text.isEmpty())
        return QStringLiteral("empty");
    if (!QStringView(text).isValidUtf16())
        return QStringLiteral("half a surrogate pair") + what;
    const QLocale money = moneyLocale();
    const char32_t zero = zeroDigit();
    const QList<uint> point = money.decimalPoint().toUcs4();
    QString whole;
    QString fraction;
    bool afterPoint = false;
    for (char32_t c : text.toUcs4()) {
        if (point.size() == 1 && c == point.first() && !whole.isEmpty()) {
            afterPoint = true;
            continue;
        }
        if (!QChar::isDigit(c))
            continue;
        if (c < zero || c > zero + 9)
            return QStringLiteral("a digit U+%1 not of this locale").arg(uint(c), 4, 16) + what;
        (afterPoint ? fraction : whole) += QChar(u'0' + int(c - zero));
    }
    const bool extraZeros =
        fraction.size() <= 2 || fraction.mid(2).count(u'0') == fraction.size() - 2;
    const qint64 read = whole.toLongLong() * 100 + fraction.left(2).leftJustified(2, u'0').toInt();
    if (!extraZeros || read != toCents(amount) || whole.isEmpty())
        return QStringLiteral("digits %1.%2 for %3").arg(whole, fraction).arg(amount, 0, 'f', 2) +
               what;
    const QString negative = money.negativeSign();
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
        const QLocale money = moneyLocale();
        const QString currency = money.currencySymbol(QLocale::CurrencyIsoCode);
        const QString sample = formatCurrency(1234567.89);
        qInfo("%s -> money in %s, currency %s, zero digit U+%04X, 1234567.89 as \"%s\" (%s)",
              qPrintable(variables.join(u' ')), qPrintable(money.name()),
              qPrintable(currency.isEmpty() ? QStringLiteral("none") : currency), uint(zeroDigit()),
              qPrintable(sample), qPrintable(escaped(sample)));

        if (qEnvironmentVariableIsSet("VM_EXPECTED_MONEY"))
            QCOMPARE(money.name(), qEnvironmentVariable("VM_EXPECTED_MONEY"));
        if (qEnvironmentVariableIsSet("VM_EXPECTED_CURRENCY")) {
            const QString expected = qEnvironmentVariable("VM_EXPECTED_CURRENCY");
            QCOMPARE(currency, expected == u"none" ? QString() : expected);
        }
        if (qEnvironmentVariableIsSet("VM_EXPECTED_ZERO"))
            QCOMPARE(uint(zeroDigit()),
                     qEnvironmentVariable("VM_EXPECTED_ZERO").toUInt(nullptr, 16));
    }

    // The amounts as this run's row writes them out, whatever the numbers'
    // settings say.
    void amountsAreWrittenAsTheMoneySettingsSay_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        for (int cents : WRITTEN_CENTS) {
            const QByteArray variable = "VM_WRITES_" + QByteArray::number(cents);
            if (qEnvironmentVariableIsSet(variable.constData()))
                QTest::addRow("%d cents", cents)
                    << cents / 100.0 << unescaped(qEnvironmentVariable(variable.constData()));
        }
    }
    void amountsAreWrittenAsTheMoneySettingsSay() {
        QFETCH(double, amount);
        QFETCH(QString, text);
        const QString written = formatCurrency(amount);
        QVERIFY2(written == text,
                 qPrintable(QStringLiteral("\"%1\" (%2), not \"%3\" (%4)")
                                .arg(written, escaped(written), text, escaped(text))));
    }

    void amountsAreWrittenInTheLocalesDigits_data() {
        QTest::addColumn<double>("amount");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("smallest coin") << 0.05;
        QTest::newRow("cheapest price") << 1.8;
        QTest::newRow("a credit short of it") << 1.75;
        QTest::newRow("a whole dollar") << 2.0;
        QTest::newRow("one step under a dollar") << std::nextafter(1.0, 0.0);
        QTest::newRow("millions") << 1234567.89;
        QTest::newRow("hundreds of billions") << 123456789012.34;
    }
    void amountsAreWrittenInTheLocalesDigits() {
        QFETCH(double, amount);
        VERIFY_AMOUNT(formatCurrency(amount), amount);
    }

    // A sale paid exactly and one with change, in the locale's amounts: the
    // credit, the price while the button is held, and the change.
    void aSaleShowsLocalAmounts_data() {
        QTest::addColumn<QString>("drops");
        QTest::addColumn<int>("selection");
        QTest::addColumn<double>("credit");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("change");
        QTest::newRow("paid exactly") << "2d" << 1 << 2.0 << 2.0 << 0.0;
        QTest::newRow("with change") << "2d 50c 20c" << 0 << 2.7 << 1.8 << 0.9;
    }
    void aSaleShowsLocalAmounts() {
        QFETCH(QString, drops);
        QFETCH(int, selection);
        QFETCH(double, credit);
        QFETCH(double, price);
        QFETCH(double, change);
        insert(state, drops);
        QCOMPARE(state.marqueeText, displayAmount(credit));
        VERIFY_AMOUNT(state.marqueeText, credit);
        pressSelection(state, panel, selection);
        QCOMPARE(state.itemStock[selection], 9);
        QCOMPARE(panel.displayText, displayAmount(price));
        VERIFY_AMOUNT(panel.displayText, price);
        QCOMPARE(panel.changeText, formatCurrency(change));
        VERIFY_AMOUNT(panel.changeText, change);
        QCOMPARE(state.marqueeText, IDLE_MESSAGE);
        releaseSelection(state, panel);
    }

    // A price shown for too little credit, then the credit paid back, in the
    // locale's amounts.
    void aShortCreditShowsThePriceAndIsPaidBack() {
        insert(state, "1d 5c");
        pressSelection(state, panel, 9);
        QVERIFY(state.displayFrozen);
        QCOMPARE(panel.displayText, displayAmount(2.4));
        VERIFY_AMOUNT(panel.displayText, 2.4);
        releaseSelection(state, panel);
        QCOMPARE(state.marqueeText, displayAmount(1.05));
        refund(state, panel);
        QCOMPARE(panel.changeText, formatCurrency(1.05));
        VERIFY_AMOUNT(panel.changeText, 1.05);
        QCOMPARE(state.credit, 0.0);
        QCOMPARE(state.marqueeText, IDLE_MESSAGE);
    }

    // A credit short of a price, and change short of nothing, never read
    // as the price or as nothing: whatever decimals the currency has, the
    // cents the money holds are written.
    void aCreditShortOfAPriceNeverReadsAsThePrice() {
        insert(state, "1d 50c 20c 5c");
        const QString credit = state.marqueeText;
        VERIFY_AMOUNT(credit, 1.75);
        pressSelection(state, panel, 0);
        QCOMPARE(state.itemStock[0], 10);
        VERIFY_AMOUNT(panel.displayText, 1.8);
        QVERIFY2(panel.displayText != credit, qPrintable(escaped(credit)));
        releaseSelection(state, panel);
        QCOMPARE(state.marqueeText, credit);

        insert(state, "5c");
        pressSelection(state, panel, 0);
        QCOMPARE(state.itemStock[0], 9);
        VERIFY_AMOUNT(panel.changeText, 0.0);
        const QString nothing = panel.changeText;
        releaseSelection(state, panel);
        insert(state, "5c");
        refund(state, panel);
        VERIFY_AMOUNT(panel.changeText, 0.05);
        QVERIFY2(panel.changeText != nothing, qPrintable(escaped(nothing)));
    }

    // A credit written longer than the display scrolls one character a tick,
    // characters being code points: each frame holds exactly the display's
    // width of them, whole, and the frames come round again after as many
    // ticks as the text has characters.
    void aLongAmountScrollsByCharacters_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("alwaysLong"); // longer than the display in every locale
        QTest::newRow("millions") << 1234567.89 << false;
        QTest::newRow("hundreds of billions") << 123456789012.34 << true;
    }
    void aLongAmountScrollsByCharacters() {
        QFETCH(double, amount);
        QFETCH(bool, alwaysLong);
        state.credit = amount;
        dropOnSlot(state, DropSource::OtherPicture); // shows the credit, adds nothing
        const QString text = state.marqueeText;
        QCOMPARE(text, displayAmount(amount));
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
