// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "coinfixture.h"
#include "core/currency.h"
#include "core/machinestate.h"
#include "core/vending.h"
#include "display/characters.h"
#include "display/display.h"
#include "display/displayreading.h"
#include "recordingpanel.h"

#include <QLocale>
#include <QTest>

namespace {

const QString IDLE = QStringLiteral("Vending Machine - Insert Money");

// A panel that hands every display text to a reading, as the window does,
// and keeps what the reading announced.
struct ReadingPanel : RecordingPanel {
    MachineState* state = nullptr;
    DisplayReading reading{IDLE_MESSAGE};
    QStringList announced;

    void setDisplayText(const QString& text) override {
        RecordingPanel::setDisplayText(text);
        if (reading.show(text, state->marqueeText))
            announced << reading.text();
    }
};

} // namespace

class TestDisplayReading : public QObject {
    Q_OBJECT

    MachineState state;
    ReadingPanel panel;

    // Plays `script`, words in order: a coin ("2d", "50c"), "can" dropped,
    // "p3" a press on selection 3, "r" a release, "m" Money Back, "t" a
    // display tick or "t40" forty, "empty3" selection 3 sold out, "c1234.5"
    // that credit shown as a drop of the can would show it.
    void play(const QString& script) {
        for (const QString& word : script.split(u' ', Qt::SkipEmptyParts)) {
            if (word == u"r")
                releaseSelection(state, panel);
            else if (word == u"m")
                refund(state, panel);
            else if (word.startsWith(u"empty"))
                state.itemStock[word.mid(5).toInt()] = 0;
            else if (word.startsWith(u'p'))
                pressSelection(state, panel, word.mid(1).toInt());
            else if (word.startsWith(u't'))
                for (int i = 0, n = word.size() > 1 ? word.mid(1).toInt() : 1; i < n; ++i)
                    displayTick(state, panel);
            else if (word.startsWith(u'c') && word != u"can") {
                state.credit = word.mid(1).toDouble();
                dropOnSlot(state, DropSource::OtherPicture);
            } else
                insert(state, word);
        }
    }

private slots:
    void initTestCase() { setMoneyLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init() {
        state = MachineState{};
        onLoad(state);
        panel = ReadingPanel{};
        panel.state = &state;
    }

    void startsReadingTheWholeIdleMessage() { QCOMPARE(panel.reading.text(), IDLE); }

    // What a screen reader is told, in order, for each way of using the
    // machine: a change of what the display says, never a scrolling step.
    void announcesOnlyWhatTheDisplaySaysAnew_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("announced");
        QTest::newRow("idle message scrolling round twice") << "t64" << QStringList{};
        QTest::newRow("a coin, then the credit standing") << "2d t t10" << QStringList{"$2.00"};
        QTest::newRow("coins between two ticks give one total")
            << "1d 50c t 20c t t" << QStringList{"$1.50", "$1.70"};
        QTest::newRow("a press without credit shows the price, the release the idle message")
            << "p9 t3 r t t5" << QStringList{"$2.40", IDLE};
        QTest::newRow("a sale: credit, price, then idle")
            << "2d t p0 r t t" << QStringList{"$2.00", "$1.80", IDLE};
        QTest::newRow("the same price twice is said once") << "p2 r p3 r" << QStringList{"$2.20"};
        QTest::newRow("Money Back goes back to idle") << "1d t m t t" << QStringList{"$1.00", IDLE};
        QTest::newRow("out of order when a tick falls during the press")
            << "empty4 p4 t r t t" << QStringList{"Out of order", IDLE};
        QTest::newRow("out of order never shown is never said")
            << "empty4 p4 r t t" << QStringList{};
        QTest::newRow("a credit too long for the display scrolls but reads whole")
            << "c123456789 t t30" << QStringList{"$123,456,789.00"};
        QTest::newRow("one long message after another, each read from its start")
            << "c123456789 t3 m t t c98765432.1 t t5"
            << QStringList{"$123,456,789.00", IDLE, "$98,765,432.10"};
    }
    void announcesOnlyWhatTheDisplaySaysAnew() {
        QFETCH(QString, script);
        QFETCH(QStringList, announced);
        play(script);
        QCOMPARE(panel.announced, announced);
    }

    // A message made of characters outside the Basic Multilingual Plane is
    // turned back whole.
    void aScrollingMessageIsReadFromItsStartWhateverItsCharacters() {
        const QString message = QString::fromUcs4(U"\U0001F964 one two three four \U0001F965");
        state.marqueeText = message;
        play("t t t");
        QCOMPARE(panel.announced, QStringList{message.trimmed()});
        QCOMPARE(rotatedRight(rotatedLeft(message)), message);
    }
};

QTEST_GUILESS_MAIN(TestDisplayReading)
#include "tst_displayreading.moc"
