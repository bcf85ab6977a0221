// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "core/dispense.h"
#include "recordingpanel.h"

#include <QTest>

// Drives the can's drop by calling canTick() directly, with no real timer, and reads the outcome
// from the panel's fields and its list of calls. A tick moves the can 100 further until it is at
// 7000; the tick after that sets the timer to 0.
class TestDispense : public QObject {
    Q_OBJECT

private slots:
    void tenStepsIntoTheTrayThenTheTimerStops() {
        RecordingPanel panel;
        panel.canTop = CAN_START_TOP;
        panel.canTimer = CAN_PERIOD_MS;
        for (int step = 1; step <= 10; ++step) {
            canTick(panel);
            QCOMPARE(panel.canTop, 6000.0f + 100.0f * step);
            QCOMPARE(panel.canTimer, 50);
        }
        canTick(panel);
        QCOMPARE(panel.canTop, 7000.0f);
        QCOMPARE(panel.canTimer, 0);
        // One call a tick: ten moves, then the stop.
        QCOMPARE(panel.calls.size(), 11);
    }

    void aRestartMidDropTakesTenStepsAgain() {
        RecordingPanel panel;
        panel.canTop = 6400.0f;
        canTick(panel);
        panel.canTop = CAN_START_TOP; // a second sale
        panel.take();
        // Going on from 6500 would reach 7000 in five ticks.
        for (int tick = 0; tick < 11; ++tick)
            canTick(panel);
        QCOMPARE(panel.calls.count("setCanTimer 0"), 1);
        QCOMPARE(panel.calls.last(), "setCanTimer 0");
        QCOMPARE(panel.canTop, 7000.0f);
    }
};

QTEST_GUILESS_MAIN(TestDispense)
#include "tst_dispense.moc"
