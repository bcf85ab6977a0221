// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "core/vending.h"
#include "display/characters.h"
#include "display/display.h"
#include "machinetest.h"

#include <QTest>

// Steps the display by hand and looks at the text each tick gives the panel. A tick takes
// state.marqueeText, turns it one character to the left if it is wider than the display, and shows
// its first DISPLAY_WIDTH characters. The turned text stays in the inherited state, so each tick
// goes on from the one before.
class TestDisplay : public MachineTest {
    Q_OBJECT

    // The display texts of `ticks` ticks.
    QStringList frames(int ticks) {
        QStringList shown;
        for (int i = 0; i < ticks; ++i) {
            displayTick(state, panel);
            shown << panel.displayText;
        }
        return shown;
    }

private slots:

    void idleMessageScrollsOneCharacterATick() {
        // The idle message has 32 characters, so frame 32 is the first to repeat, and 33 turns
        // leave the text as one turn would.
        const QStringList shown = frames(33);
        QCOMPARE(shown[0], "Vending Machin");
        QCOMPARE(shown[1], "ending Machine");
        QCOMPARE(shown[31], " Vending Machi");
        QCOMPARE(shown[32], shown[0]);
        QCOMPARE(state.marqueeText, rotatedLeft(IDLE_MESSAGE));
    }

    // Texts up to the display's width stand still; longer ones repeat after
    // as many ticks as they have characters.
    void periodIsTheLengthOfALongText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("first");
        QTest::newRow("14 characters") << OUT_OF_ORDER_MESSAGE << 1 << OUT_OF_ORDER_MESSAGE;
        QTest::newRow("short, not padded") << "$1.80" << 1 << "$1.80";
        QTest::newRow("empty") << "" << 1 << "";
        // One character over the width is enough to scroll. The turn comes before the showing, so
        // the first frame already starts at B, and A comes in at the right on the second tick.
        QTest::newRow("15 characters") << "ABCDEFGHIJKLMNO" << 15 << "BCDEFGHIJKLMNO";
        // The first character takes two QChars, making 16 units but 15 characters; counting units
        // would give the wrong period.
        QTest::newRow("wide characters count once")
            << QString::fromUcs4(U"\U0001F964abcdefghijklmn") << 15 << "abcdefghijklmn";
    }
    void periodIsTheLengthOfALongText() {
        QFETCH(QString, text);
        QFETCH(int, period);
        QFETCH(QString, first);
        state.marqueeText = text;
        // Two whole rounds and the first frame of a third.
        const QStringList shown = frames(2 * period + 1);
        QCOMPARE(shown[0], first);
        for (int i = 0; i < shown.size(); ++i) {
            QCOMPARE(characterCount(shown[i]),
                     std::min<qsizetype>(DISPLAY_WIDTH, characterCount(text)));
            QCOMPARE(shown[i], shown[i % period]);
            // Rules out a shorter period, which the comparison above would also accept.
            if (period > 1 && i % period)
                QVERIFY(shown[i] != shown[0]);
            for (QChar c : shown[i]) // never half a surrogate pair on its own
                QVERIFY(!c.isSurrogate() || shown[i].size() > 1);
        }
    }

    void aFrozenTickChangesNothing() {
        state.displayFrozen = true;
        displayTick(state, panel);
        QVERIFY(panel.calls.isEmpty());
        QCOMPARE(state.marqueeText, IDLE_MESSAGE);
    }

    void onlyTheLastTextBeforeATickIsShown() {
        state.marqueeText = "$0.50";
        state.marqueeText = "$2.50";
        displayTick(state, panel);
        // Setting marqueeText calls nothing on the panel; only the tick does.
        QCOMPARE(panel.take(), QStringList{"setDisplayText $2.50"});
    }
};

QTEST_GUILESS_MAIN(TestDisplay)
#include "tst_display.moc"
