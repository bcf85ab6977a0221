// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "coinfixture.h"
#include "core/currency.h"
#include "core/dispense.h"
#include "core/vending.h"
#include "machinetest.h"

#include <QLocale>
#include <QTest>

#include <cmath>

// Runs the machine's rules without a window: `state` holds the machine and `panel` notes the calls
// that the rules make on it. The tests rely on a new machine for each row, since a row that sells
// expects the stock to go from 10 to 9, and on take() handing over the calls so far and emptying
// the list.
class TestVending : public MachineTest {
    Q_OBJECT

private slots:
    // Fixes the money format for all tests, so that expected texts such as "$2.55" do not depend
    // on the computer's settings.
    void initTestCase() { setMoneyLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void startUpFillsEverySelectionAndShowsTheIdleMessage() {
        QCOMPARE(state.credit, 0.0);
        QVERIFY(!state.changeAmount);
        QCOMPARE(state.marqueeText, IDLE_MESSAGE);
        QCOMPARE(state.marqueeText.size(), 32);
        QVERIFY(!state.displayFrozen);
        const std::array<double, SELECTION_COUNT> prices = {1.8, 2.0, 2.2, 2.2, 2.2,
                                                            2.2, 2.2, 2.2, 2.2, 2.4};
        // Arrays are compared with ==, so each price must be exactly the double written here.
        QCOMPARE(state.itemPrice, prices);
        for (auto stock : state.itemStock)
            QCOMPARE(stock, 10);
    }

    // A drop adds the coin's value as a double and always puts the formatted
    // credit on the display's text, even for the can.
    void dropAddsTheCoinAndShowsTheCredit_data() {
        QTest::addColumn<QString>("drops");
        QTest::addColumn<double>("credit");
        QTest::addColumn<QString>("shown");
        QTest::newRow("5 cent") << "5c" << 0.05 << "$0.05";
        QTest::newRow("10 cent") << "10c" << 0.1 << "$0.10";
        QTest::newRow("20 cent") << "20c" << 0.2 << "$0.20";
        QTest::newRow("50 cent") << "50c" << 0.5 << "$0.50";
        QTest::newRow("1 dollar") << "1d" << 1.0 << "$1.00";
        QTest::newRow("2 dollar") << "2d" << 2.0 << "$2.00";
        // Worth nothing, yet it replaces the idle message with the credit.
        QTest::newRow("can alone") << "can" << 0.0 << "$0.00";
        QTest::newRow("can after a coin") << "50c can" << 0.5 << "$0.50";
        // Ten times 0.1 adds up to the double just below 1.0, which still shows as $1.00.
        QTest::newRow("ten 10 cent")
            << "10c 10c 10c 10c 10c 10c 10c 10c 10c 10c" << std::nextafter(1.0, 0.0) << "$1.00";
        // In this order 0.2 + 0.5 + 0.1 + 1.0 ends at 1.7999999999999998.
        QTest::newRow("1.80 one step short")
            << "20c 50c 10c 1d" << std::nextafter(1.8, 0.0) << "$1.80";
        QTest::newRow("no upper limit") << QString("2d ").repeated(60) << 120.0 << "$120.00";
    }
    void dropAddsTheCoinAndShowsTheCredit() {
        QFETCH(QString, drops);
        QFETCH(double, credit);
        QFETCH(QString, shown);
        insert(state, drops);
        // QCOMPARE takes doubles that nearly match for equal, which would hide the one-step
        // differences above, so == is used, with 17 digits to show them.
        QVERIFY2(state.credit == credit, qPrintable(QString::number(state.credit, 'g', 17)));
        QCOMPARE(state.marqueeText, shown);
        // A drop makes no call on the panel; the new text waits in marqueeText.
        QVERIFY(panel.calls.isEmpty());
        QVERIFY(!state.displayFrozen);
    }

    void refundPaysTheWholeCredit_data() {
        QTest::addColumn<QString>("drops");
        QTest::addColumn<QString>("change");
        // A refund of nothing still writes to the change box.
        QTest::newRow("no credit") << ""
                                   << "$0.00";
        QTest::newRow("coins") << "2d 50c 5c"
                               << "$2.55";
        QTest::newRow("ten 10 cent") << QString("10c ").repeated(10) << "$1.00";
    }
    void refundPaysTheWholeCredit() {
        QFETCH(QString, drops);
        QFETCH(QString, change);
        insert(state, drops);
        refund(state, panel);
        QCOMPARE(panel.take(), QStringList{"setChangeText " + change});
        QCOMPARE(state.credit, 0.0);
        // Compared as text, so an amount a rounding step off still counts as the same cents.
        // value() throws if no amount was set, which fails the test.
        QCOMPARE(formatCurrency(state.changeAmount.value()), change);
        QCOMPARE(state.marqueeText, IDLE_MESSAGE);
    }

    // Too little credit shows the price, freezes the display and stops its
    // timer until the release; nothing is sold.
    void pressWithTooLittleCreditShowsThePrice_data() {
        QTest::addColumn<QString>("drops");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("price");
        QTest::newRow("no credit, Cola") << "" << 0 << "$1.80";
        QTest::newRow("no credit, Lemon") << "" << 1 << "$2.00";
        QTest::newRow("no credit, Orange") << "" << 2 << "$2.20";
        QTest::newRow("no credit, Grape") << "" << 3 << "$2.20";
        QTest::newRow("no credit, Apple") << "" << 4 << "$2.20";
        QTest::newRow("no credit, Cherry") << "" << 5 << "$2.20";
        QTest::newRow("no credit, Lime") << "" << 6 << "$2.20";
        QTest::newRow("no credit, Tonic") << "" << 7 << "$2.20";
        QTest::newRow("no credit, Ginger Ale") << "" << 8 << "$2.20";
        QTest::newRow("no credit, Berry Max") << "" << 9 << "$2.40";
        // 1.00 + 0.50 + 0.20 + 0.05 is 1.75.
        QTest::newRow("5 cent short") << "1d 50c 20c 5c" << 0 << "$1.80";
        QTest::newRow("2 dollar on 2.20") << "2d" << 2 << "$2.20";
    }
    void pressWithTooLittleCreditShowsThePrice() {
        QFETCH(QString, drops);
        QFETCH(int, index);
        QFETCH(QString, price);
        insert(state, drops);
        const MachineState before = state;
        pressSelection(state, panel, index);
        // The list must match in order and length, so a can or change call here would fail the
        // test.
        QCOMPARE(panel.take(), (QStringList{"setDisplayTimer 0", "setDisplayText " + price}));
        QVERIFY(state.displayFrozen);
        QVERIFY(state.credit == before.credit);
        QCOMPARE(state.itemStock, before.itemStock);
        QCOMPARE(state.marqueeText, before.marqueeText);
        QVERIFY(!state.changeAmount);
    }

    // A sale: price on the display, can restarted, change paid, display
    // timer started afresh, in that order.
    void pressWithEnoughCreditSells_data() {
        QTest::addColumn<QString>("drops");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("change");
        QTest::newRow("exact") << "2d" << 1 << "$2.00"
                               << "$0.00";
        QTest::newRow("with change") << "2d 1d" << 9 << "$2.40"
                                     << "$0.60";
        // The credit is the double just below 1.8, so a plain comparison with the price would
        // refuse a sale that the display promises.
        QTest::newRow("shows 1.80, buys 1.80") << "20c 50c 10c 1d" << 0 << "$1.80"
                                               << "$0.00";
        QTest::newRow("shows 2.00, buys 2.00")
            << QString("10c ").repeated(10) + "1d" << 1 << "$2.00"
            << "$0.00";
        QTest::newRow("shows 2.20, buys 2.20") << QString("10c ").repeated(22) << 5 << "$2.20"
                                               << "$0.00";
        // One sale settles the whole credit: 10.00 less 2.40 is 7.60.
        QTest::newRow("five coins on the dearest") << "2d 2d 2d 2d 2d" << 9 << "$2.40"
                                                   << "$7.60";
        QTest::newRow("5 cent over") << "1d 50c 20c 10c 5c" << 0 << "$1.80"
                                     << "$0.05";
    }
    void pressWithEnoughCreditSells() {
        QFETCH(QString, drops);
        QFETCH(int, index);
        QFETCH(QString, price);
        QFETCH(QString, change);
        insert(state, drops);
        pressSelection(state, panel, index);
        const QStringList sale = {"setDisplayTimer 0",       "setDisplayText " + price,
                                  "setCanTop 6000",          "setCanTimer 50",
                                  "setChangeText " + change, "setDisplayTimer 500"};
        QCOMPARE(panel.take(), sale);
        QCOMPARE(state.credit, 0.0);
        // Checked on the number as well as the text: 1.7999999999999998 less 1.8 is below zero by
        // far less than a cent, which two decimals could hide.
        QVERIFY(state.changeAmount.value() >= 0.0);
        QCOMPARE(state.itemStock[index], 9);
        // The price went to the display alone; the machine's text is already the idle message
        // again.
        QCOMPARE(state.marqueeText, IDLE_MESSAGE);
        QVERIFY(!state.displayFrozen);
    }

    // Payments around each price: a credit that shows at least the price
    // sells, and the change is the difference in whole cents, never below
    // zero. (The reference model in tst_model checks the rule at large.)
    void changeIsTheDifferenceInCentsAndNeverNegative_data() {
        QTest::addColumn<QString>("drops");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("change"); // empty: nothing is sold
        QTest::newRow("nothing paid") << "" << 0 << "";
        QTest::newRow("the can pays nothing") << "can can" << 0 << "";
        QTest::newRow("1.75 on 1.80") << "1d 50c 20c 5c" << 0 << "";
        QTest::newRow("1.80 on 1.80") << "1d 50c 20c 10c" << 0 << "$0.00";
        QTest::newRow("1.85 on 1.80") << "1d 50c 20c 10c 5c" << 0 << "$0.05";
        QTest::newRow("2.15 on 2.20") << "2d 10c 5c" << 4 << "";
        QTest::newRow("2.20 on 2.20 in 10 cents") << QString("10c ").repeated(22) << 6 << "$0.00";
        QTest::newRow("2.25 on 2.20") << "2d 20c 5c" << 7 << "$0.05";
        QTest::newRow("2.35 on 2.40") << "2d 20c 10c 5c" << 9 << "";
        QTest::newRow("2.50 on 2.40") << "2d 50c" << 9 << "$0.10";
        QTest::newRow("10.00 on 2.00") << "2d 2d 2d 2d 2d" << 1 << "$8.00";
    }
    void changeIsTheDifferenceInCentsAndNeverNegative() {
        QFETCH(QString, drops);
        QFETCH(int, index);
        QFETCH(QString, change);
        insert(state, drops);
        pressSelection(state, panel, index);
        // An empty change marks a row without a sale, so the stock stays at 10.
        QCOMPARE(state.itemStock[index], change.isEmpty() ? 10 : 9);
        QCOMPARE(panel.changeText, change);
        // Without a sale changeAmount holds no value and must not be read.
        if (!change.isEmpty())
            QVERIFY(*state.changeAmount >= 0.0);
    }

    void aSoldOutSelectionSaysOutOfOrderAndNothingElse() {
        // Each round pays 2.50 for a price of 2.20 and settles the whole credit, so no money piles
        // up for the next.
        for (int sale = 0; sale < INITIAL_STOCK; ++sale) {
            insert(state, "2d 50c");
            pressSelection(state, panel, 3);
            releaseSelection(state, panel);
        }
        QCOMPARE(state.itemStock[3], 0);
        insert(state, "2d 50c");
        // Clears the calls of the sales, so the next take() shows those of the sold-out press
        // alone.
        panel.take();
        pressSelection(state, panel, 3);
        QCOMPARE(state.marqueeText, OUT_OF_ORDER_MESSAGE);
        QVERIFY(panel.take().isEmpty());
        QCOMPARE(state.itemStock[3], 0);
        QVERIFY(!state.displayFrozen);
        QVERIFY(state.credit == 2.5);

        // The money stayed in and can buy something else: 2.50 on a price of 2.20 gives $0.30
        // back.
        pressSelection(state, panel, 4);
        QCOMPARE(state.itemStock[4], 9);
        QCOMPARE(panel.changeText, "$0.30");
    }

    void releaseRestoresTheCreditOrTheIdleMessage_data() {
        QTest::addColumn<QString>("drops");
        QTest::addColumn<QString>("marquee");
        QTest::newRow("no credit") << "" << IDLE_MESSAGE;
        QTest::newRow("credit") << "50c 20c"
                                << "$0.70";
    }
    void releaseRestoresTheCreditOrTheIdleMessage() {
        QFETCH(QString, drops);
        QFETCH(QString, marquee);
        insert(state, drops);
        // Selection 9 costs 2.40, more than either row pays, so the press freezes the display and
        // stops its timer.
        pressSelection(state, panel, 9);
        panel.take();
        releaseSelection(state, panel);
        // The release restarts the timer but writes no text to the panel; the restored text sits
        // in marqueeText.
        QCOMPARE(panel.take(), QStringList{"setDisplayTimer 500"});
        QCOMPARE(state.marqueeText, marquee);
        QVERIFY(!state.displayFrozen);
    }
};

// Starts without a GUI application, so a test here must not create widgets.
QTEST_GUILESS_MAIN(TestVending)
#include "tst_vending.moc"
