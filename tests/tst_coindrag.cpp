// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "interruption.h"
#include "panel/art/artwork.h"
#include "panel/input/coindrag.h"
#include "panel/input/pointers.h"
#include "paneltest.h"
#include "twoinputs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

// What ends a drag whose release was lost.
enum Sign { PressOtherCoin, PressSameCoin, PressBare, MoveButtonUp };
// What the other input does while one drags.
enum Then { OtherMoves, OtherPresses, ReleaseToTheWindow };

// Drives the panel with simulated mouse and touch events and checks what a drag leaves behind: the
// credit, the pointer and the can's position. A typical test presses on a coin, moves over points
// given in window coordinates and releases, then reads the panel's state. Mouse events go to the
// coin even when the pointer is elsewhere, so window points are mapped into the coin's coordinates
// first. Timers are ticked by hand, which lets the tests look at the display and the falling can
// between steps. The panel is dropped after each test, so no credit carries over.
class TestCoinDrag : public PanelTest {
    Q_OBJECT

    // Points of the window: bare surface, the tray (bare under shapes) and
    // some controls.
    static constexpr QPoint BARE{550, 200};
    static constexpr QPoint TRAY{150, 500};
    static constexpr QPoint STAND{150, 200};

    // Takes an index into COINS, not a control name. The answer is the image the coin holds on to,
    // which can be read whether or not a drag is running.
    DragImage dragImage(int coin) const { return panel->form.drag().dragImage(COINS[coin]); }
    // A drag shows its image through the application's override cursor. Without one the result is
    // a null image, so a comparison with a hand fails instead of dereferencing a null pointer.
    QImage pointer() const {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor ? cursor->pixmap().toImage() : QImage();
    }
    // Fetches the hand for the primary screen and converts it just as pointer() does, so the two
    // images can be compared pixel for pixel.
    static QImage hand(Hand which) {
        return handCursor(which, QGuiApplication::primaryScreen()).pixmap().toImage();
    }
    int canTop() const { return panel->control("imgCan")->y(); }

private slots:
    // Runs after each test and each data row. The override cursor belongs to the application, not
    // to the panel, so one left behind by a drag would outlive the panel and show up in the next
    // test.
    void cleanup() {
        QVERIFY(!QGuiApplication::overrideCursor());
        panel.reset();
    }

    // The row's tag doubles as the name of the coin's control, which the test looks up through
    // currentDataTag(). Renaming a row therefore breaks the lookup.
    void aCoinOnTheSlotAddsItsValue_data() {
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("img5c") << "5 cent" << 0.05 << "$0.05";
        QTest::newRow("img10c") << "10 cent" << 0.1 << "$0.10";
        QTest::newRow("img20c") << "20 cent" << 0.2 << "$0.20";
        QTest::newRow("img50c") << "50 cent" << 0.5 << "$0.50";
        QTest::newRow("img1d") << "1 dollar" << 1.0 << "$1.00";
        QTest::newRow("img2d") << "2 dollar" << 2.0 << "$2.00";
    }
    void aCoinOnTheSlotAddsItsValue() {
        QFETCH(QString, tooltip);
        QFETCH(double, value);
        QFETCH(QString, shown);
        QWidget* picture = panel->control(QTest::currentDataTag());
        const QRect where = picture->geometry();
        QCOMPARE(picture->toolTip(), tooltip);
        panel->drag(picture, {BARE, panel->centreOf("imgSlot")});
        // Compared with == because QCOMPARE treats nearly equal doubles as equal; the credit must
        // be exactly the coin's value.
        QVERIFY(panel->form.state().credit == value);
        QCOMPARE(panel->display(), "Vending Machin"); // picked up at the next tick
        panel->tick("timerDisplay");
        QCOMPARE(panel->display(), shown);
        QCOMPARE(picture->geometry(), where); // coins are not used up
    }

    // The points are window coordinates. The last one lies beyond the right edge, so the release
    // happens outside the window altogether.
    void aCoinLetGoAnywhereElseAddsNothing_data() {
        QTest::addColumn<QPoint>("where");
        QTest::newRow("stand") << STAND;
        QTest::newRow("bare surface") << BARE;
        QTest::newRow("tray") << TRAY;
        QTest::newRow("selection") << QPoint(424, 218);
        QTest::newRow("display") << QPoint(424, 24);
        QTest::newRow("change box") << QPoint(386, 504);
        QTest::newRow("outside the window") << QPoint(700, 100);
    }
    void aCoinLetGoAnywhereElseAddsNothing() {
        QFETCH(QPoint, where);
        // The coin crosses the slot on its way, so a drop counted on passing over, rather than on
        // release, would show up as 2.00 of credit.
        panel->drag(panel->control("img2d"), {panel->centreOf("imgSlot"), where});
        QCOMPARE(panel->form.state().credit, 0.0);
        // The unchanged message shows that the failed drop did not switch the display text to the
        // credit either.
        QCOMPARE(panel->form.state().marqueeText, IDLE_MESSAGE);
    }

    // At a ratio above 1 the pointer lies between logical pixels: a release
    // belongs to the window pixel it is in, so the slot's edges are where they
    // are at ratio 1, to the device pixel.
    void aReleaseOnTheSlotsEdgeCountsByThePixelItIsIn_data() {
        // The release at `along` of the slot's size plus `shift` logical pixels.
        QTest::addColumn<QPointF>("along");
        QTest::addColumn<QPointF>("shift");
        QTest::addColumn<bool>("counts");
        // For a slot 40 wide starting at x 100, the four horizontal rows release at 100, 99.5,
        // 139.5 and 140. The pixels they fall in are 100, 99, 139 and 140, and the slot owns 100
        // to 139. Rounding to the nearest pixel instead would turn 99.5 into 100 and 139.5 into
        // 140, getting both half-pixel rows wrong.
        QTest::newRow("left edge") << QPointF(0, 0.5) << QPointF(0, 0) << true;
        QTest::newRow("half a pixel left of it") << QPointF(0, 0.5) << QPointF(-0.5, 0) << false;
        QTest::newRow("right column's last half") << QPointF(1, 0.5) << QPointF(-0.5, 0) << true;
        QTest::newRow("right of it") << QPointF(1, 0.5) << QPointF(0, 0) << false;
        // The vertical rows repeat the same four cases at the middle of the slot's width.
        QTest::newRow("top edge") << QPointF(0.5, 0) << QPointF(0, 0) << true;
        QTest::newRow("half a pixel above it") << QPointF(0.5, 0) << QPointF(0, -0.5) << false;
        QTest::newRow("bottom row's last half") << QPointF(0.5, 1) << QPointF(0, -0.5) << true;
        QTest::newRow("below it") << QPointF(0.5, 1) << QPointF(0, 0) << false;
    }
    void aReleaseOnTheSlotsEdgeCountsByThePixelItIsIn() {
        QFETCH(QPointF, along);
        QFETCH(QPointF, shift);
        QFETCH(bool, counts);
        const QRect slot = panel->control("imgSlot")->geometry();
        // Multiplying by the full width or height gives the first coordinate past the slot, not
        // its last pixel, which is why the far edge needs a shift of -0.5 to count.
        const QPointF at = QPointF(slot.topLeft()) +
                           QPointF(along.x() * slot.width(), along.y() * slot.height()) + shift;
        QWidget* coin = panel->control("img1d");
        QTest::mousePress(coin, Qt::LeftButton, {}, coin->rect().center());
        // The last move ends at the slot's centre, so in the rows that must not count only the
        // release position can tell that the coin missed.
        panel->moveOver(coin, slot.center());
        // Where the window system delivers it, the point keeps its fraction.
        QMouseEvent release(QEvent::MouseButtonRelease, at, panel->form.mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, {});
        // Sent to the window's handle with a window position. QTest's release for a widget takes a
        // whole-pixel point and would lose the half pixel being tested.
        QApplication::sendEvent(panel->form.windowHandle(), &release);
        QCOMPARE(panel->form.state().credit, counts ? 1.0 : 0.0);
    }

    // The drag image changes on the bare window and on the slot only, and the
    // coin keeps it for its later drags.
    void theDragImageFollowsWhatLiesUnderThePointer() {
        QWidget* coin = panel->control("img50c");
        // Index of the 50-cent coin in COINS, as dragImage() expects it.
        const int fifty = 3;
        QTest::mousePress(coin, Qt::LeftButton, {}, coin->rect().center());
        QCOMPARE(dragImage(fifty), DragImage::OwnIcon);
        QCOMPARE(pointer(), coin->cursor().pixmap().toImage());
        // A selection button is neither bare window nor slot, so the coin's first image stays.
        panel->moveOver(coin, panel->centreOf("cmdOrder(5)"));
        QCOMPARE(dragImage(fifty), DragImage::OwnIcon);
        panel->moveOver(coin, TRAY);
        QCOMPARE(dragImage(fifty), DragImage::RefusingHand);
        QCOMPARE(pointer(), hand(Hand::Refusing));
        // The stand is a control as well, so it keeps whichever hand was shown last: the refusing
        // one here, and the pointing one after the slot further down.
        panel->moveOver(coin, STAND);
        QCOMPARE(dragImage(fifty), DragImage::RefusingHand);
        panel->moveOver(coin, panel->centreOf("imgSlot"));
        QCOMPARE(dragImage(fifty), DragImage::PointingHand);
        QCOMPARE(pointer(), hand(Hand::Pointing));
        panel->moveOver(coin, STAND);
        // Releasing over the stand ends the drag while the pointing hand is still the coin's
        // image, which sets up the second press below.
        QTest::mouseRelease(coin, Qt::LeftButton, {}, coin->mapFrom(&panel->form, STAND));
        QVERIFY(!QGuiApplication::overrideCursor());

        // The new drag has not moved yet, so the pointing hand can only come from what the coin
        // kept.
        QTest::mousePress(coin, Qt::LeftButton, {}, coin->rect().center());
        QCOMPARE(pointer(), hand(Hand::Pointing));
        QTest::mouseRelease(coin, Qt::LeftButton, {}, coin->rect().center());
        QCOMPARE(dragImage(0), DragImage::OwnIcon); // other coins untouched
    }

    void theSecondPressOfADoubleClickStartsADragToo() {
        QWidget* coin = panel->control("img10c");
        // A complete click: this drag starts and ends on the coin itself and adds nothing, so the
        // 0.1 checked at the end comes from the second press alone.
        QTest::mouseClick(coin, Qt::LeftButton);
        // Qt reports the second press of a double click as a double-click event rather than a
        // plain press. The drag is still running afterwards, and the release further down is what
        // drops the coin.
        QTest::mouseDClick(coin, Qt::LeftButton);
        QVERIFY(panel->form.drag().isDragging());
        panel->moveOver(coin, panel->centreOf("imgSlot"));
        QTest::mouseRelease(coin, Qt::LeftButton, {},
                            coin->mapFrom(&panel->form, panel->centreOf("imgSlot")));
        QVERIFY(panel->form.state().credit == 0.1);
    }

    void escapeEndsADragWithNothingDropped() {
        QWidget* coin = panel->control("img1d");
        QTest::mousePress(coin, Qt::LeftButton, {}, coin->rect().center());
        panel->moveOver(coin, panel->centreOf("imgSlot"));
        // The key goes to the window, not to the coin that took the press. The pointer is over the
        // slot at this moment, so the release that follows would add 1.00 if the drag were still
        // alive.
        QTest::keyClick(&panel->form, Qt::Key_Escape);
        QVERIFY(!panel->form.drag().isDragging());
        QTest::mouseRelease(coin, Qt::LeftButton, {},
                            coin->mapFrom(&panel->form, panel->centreOf("imgSlot")));
        QCOMPARE(panel->form.state().credit, 0.0);
    }

    // The desktop takes the pointer in the middle of a drag: the drag ends
    // with nothing dropped and the pointer restored, and whatever release
    // comes later drops nothing. The next coin pressed is the one dragged.
    void aDragEndsWhenTheWindowLosesThePointer_data() {
        // One row for each kind that Interruption lists, so a kind added there is tested here
        // without further changes.
        QTest::addColumn<QString>("kind");
        for (const QString& kind : Interruption::kinds())
            QTest::newRow(qPrintable(kind)) << kind;
    }
    void aDragEndsWhenTheWindowLosesThePointer() {
        QFETCH(QString, kind);
        QWidget* dollar = panel->control("img1d");
        const QPoint slot = panel->centreOf("imgSlot");
        QTest::mousePress(dollar, Qt::LeftButton, {}, dollar->rect().center());
        panel->moveOver(dollar, slot);
        Interruption interruption(panel->form, kind);
        QVERIFY2(interruption.begin(), qPrintable(kind));
        // Checked between begin() and end(): the drag must be over as soon as the pointer is
        // taken, not only once the interruption has passed.
        QVERIFY(!panel->form.drag().isDragging());
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY2(interruption.end(), qPrintable(kind));
        QTest::mouseRelease(dollar, Qt::LeftButton, {}, dollar->mapFrom(&panel->form, slot));
        QCOMPARE(panel->form.state().credit, 0.0);
        // The total must be 0.05. A dollar still held from the interrupted drag would make it 1.00
        // or 1.05.
        panel->drag(panel->control("img5c"), {slot});
        QCOMPARE(panel->form.state().credit, 0.05);
    }

    // A release that went to some other window shows when the next press
    // comes, or the pointer moves with the button up: the old drag drops
    // nothing, and a press on a coin drags that coin.
    void aDragWhoseReleaseWasLostEndsAtTheNextSignOfIt_data() {
        // The credit column is what remains after one more release on the slot. Pressing the same
        // coin again gives 1.00 and not 2.00, because the old drag drops nothing and only the new
        // one counts.
        QTest::addColumn<int>("sign");
        QTest::addColumn<double>("credit");
        QTest::newRow("press on another coin") << int(PressOtherCoin) << 0.05;
        QTest::newRow("press on the same coin") << int(PressSameCoin) << 1.0;
        QTest::newRow("press on the bare panel") << int(PressBare) << 0.0;
        QTest::newRow("move with the button up") << int(MoveButtonUp) << 0.0;
    }
    void aDragWhoseReleaseWasLostEndsAtTheNextSignOfIt() {
        QFETCH(int, sign);
        QFETCH(double, credit);
        QWidget* dollar = panel->control("img1d");
        const QPoint slot = panel->centreOf("imgSlot");
        QTest::mousePress(dollar, Qt::LeftButton, {}, dollar->rect().center());
        panel->moveOver(dollar, slot);
        // The widget that receives the final release. It stays the dollar unless another coin is
        // pressed, so in the last two rows that release is the old drag's, arriving late.
        QWidget* next = dollar;
        if (sign == PressOtherCoin)
            next = panel->control("img5c");
        if (sign == PressOtherCoin || sign == PressSameCoin) {
            QTest::mousePress(next, Qt::LeftButton, {}, next->rect().center());
            panel->moveOver(next, slot);
            QVERIFY(panel->form.drag().isDragging());
        } else if (sign == PressBare) {
            // The press lands on the window itself, so it ends the old drag without starting a new
            // one.
            QTest::mousePress(&panel->form, Qt::LeftButton, {}, BARE);
            QVERIFY(!panel->form.drag().isDragging());
            QTest::mouseRelease(&panel->form, Qt::LeftButton, {}, BARE);
        } else {
            // A move that reports no button held is the sign that the release went elsewhere. The
            // event is built by hand to state that explicitly.
            QMouseEvent hover(QEvent::MouseMove, BARE, panel->form.mapToGlobal(BARE), Qt::NoButton,
                              Qt::NoButton, {});
            QApplication::sendEvent(&panel->form, &hover);
            QVERIFY(!panel->form.drag().isDragging());
        }
        QTest::mouseRelease(next, Qt::LeftButton, {}, next->mapFrom(&panel->form, slot));
        QCOMPARE(panel->form.state().credit, credit);
    }

    // A drag belongs to the input that pressed, a mouse or a finger whose
    // touch the toolkit turned into mouse events. The other's moves leave
    // it alone, whatever buttons the toolkit says are down. The other's
    // press ends it at once, nothing dropped and the pointer restored.
    // Its own release drops the coin wherever the toolkit delivers it.
    void aDragBelongsToTheInputThatPressed_data() {
        // Both inputs take each role, so neither the mouse nor the finger may be favoured by the
        // drag. The credit is 0.50 where the drag survives and 0.00 where the other input's press
        // ends it.
        QTest::addColumn<int>("dragger");
        QTest::addColumn<int>("then");
        QTest::addColumn<double>("credit");
        for (int dragger : {TwoInputs::Finger, TwoInputs::Mouse}) {
            const char* name = dragger == TwoInputs::Finger ? "finger" : "mouse";
            QTest::addRow("%s drags, the other moves", name) << dragger << int(OtherMoves) << 0.5;
            QTest::addRow("%s drags, the other presses", name)
                << dragger << int(OtherPresses) << 0.0;
            QTest::addRow("%s drags, its release goes to the window", name)
                << dragger << int(ReleaseToTheWindow) << 0.5;
        }
    }
    void aDragBelongsToTheInputThatPressed() {
        QFETCH(int, dragger);
        QFETCH(int, then);
        QFETCH(double, credit);
        const auto own = TwoInputs::Input(dragger);
        const auto other = own == TwoInputs::Finger ? TwoInputs::Mouse : TwoInputs::Finger;
        const TwoInputs inputs(panel->form);
        QWidget* coin = panel->control("img50c");
        const QPoint slot = panel->centreOf("imgSlot");
        inputs.press(own, coin, coin->geometry().center(), Qt::LeftButton);
        // Bare surface brings up the refusing hand, a known image to compare with once the other
        // input has acted.
        inputs.move(own, coin, BARE, Qt::LeftButton);
        QCOMPARE(pointer(), hand(Hand::Refusing));
        if (then == OtherMoves) {
            // These moves carry no button. Coming from the dragging input that would mean a lost
            // release and end the drag; coming from the other input it must mean nothing.
            inputs.move(other, &panel->form, STAND, Qt::NoButton);
            inputs.move(other, coin, panel->centreOf("cmdOrder(3)"), Qt::NoButton);
            QVERIFY(panel->form.drag().isDragging());
            QCOMPARE(pointer(), hand(Hand::Refusing)); // its moves do not move the drag
        } else if (then == OtherPresses) {
            inputs.press(other, &panel->form, BARE, Qt::LeftButton);
            QVERIFY(!panel->form.drag().isDragging());
            QVERIFY(!QGuiApplication::overrideCursor());
            // Completes the other input's press, so that only the original input still has its
            // button down.
            inputs.release(other, &panel->form, BARE, Qt::NoButton);
        }
        // The original input carries on to the slot in each case. After the other's press its drag
        // is already over, so this move and the release below must add nothing.
        inputs.move(own, coin, slot, Qt::LeftButton);
        if (then == ReleaseToTheWindow)
            inputs.release(own, &panel->form, slot, Qt::NoButton);
        else
            inputs.release(own, coin, slot, Qt::NoButton);
        QVERIFY(!panel->form.drag().isDragging());
        QCOMPARE(panel->form.state().credit, credit);
        panel->drag(panel->control("img5c"), {slot}); // the next drag is the one credited
        QCOMPARE(panel->form.state().credit, credit + 0.05);
    }

    // The coins are inserted before the can is dragged. The empty list covers a credit of zero,
    // which must still be shown as an amount.
    void theCanOnTheSlotAddsNothingButShowsTheCredit_data() {
        QTest::addColumn<QStringList>("coins");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no credit") << QStringList{} << "$0.00";
        QTest::newRow("after a coin") << QStringList{"50c"} << "$0.50";
    }
    void theCanOnTheSlotAddsNothingButShowsTheCredit() {
        QFETCH(QStringList, coins);
        QFETCH(QString, shown);
        for (const QString& coin : coins)
            panel->insert(coin);
        QWidget* can = panel->control("imgCan");
        // The point is relative to the can. With its top at 400, row 62 is window row 462.
        QTest::mousePress(can, Qt::LeftButton, {}, QPoint(60, 62)); // its visible row
        panel->moveOver(can, BARE);
        QVERIFY(QGuiApplication::overrideCursor()); // its outline
        panel->moveOver(can, panel->centreOf("imgSlot"));
        QCOMPARE(pointer().size(), can->size());
        QTest::mouseRelease(can, Qt::LeftButton, {},
                            can->mapFrom(&panel->form, panel->centreOf("imgSlot")));
        // Read from the state rather than from the display, so no tick of the display timer is
        // needed first.
        QCOMPARE(panel->form.state().marqueeText, shown);
        QCOMPARE(can->y(), 400); // the picture stayed where it was
    }

    void aSaleDropsTheCanIntoTheTrayInTenSteps() {
        // 2.20 goes in and 0.20 comes back, so selection 1 costs 2.00.
        panel->insert("2d 20c");
        QWidget* selection = panel->control("cmdOrder(1)");
        // Only a press, since the sale happens on the press. The button stays down for the whole
        // drop, which must run regardless.
        QTest::mousePress(selection, Qt::LeftButton);
        QCOMPARE(panel->change(), "$0.20");
        QCOMPARE(canTop(), 400);
        QVERIFY(panel->timer("timerCanOut")->isActive());
        QCOMPARE(panel->timer("timerCanOut")->interval(), 50);
        // The tops match steps of 6 2/3 pixels from 400, rounded to whole pixels: the first is
        // 406.67, shown as 407, the second 413.33, shown as 413, and the tenth 466.67, shown as
        // 467.
        const QList<int> tops = {407, 413, 420, 427, 433, 440, 447, 453, 460, 467};
        for (int top : tops) {
            panel->tick("timerCanOut");
            QCOMPARE(canTop(), top);
        }
        // The tenth step reaches the tray but leaves the timer running. The eleventh tick moves
        // nothing and only stops it.
        QVERIFY(panel->timer("timerCanOut")->isActive());
        panel->tick("timerCanOut");
        QCOMPARE(canTop(), 467);
        QVERIFY(!panel->timer("timerCanOut")->isActive());
        QTest::mouseRelease(selection, Qt::LeftButton);
        // In the tray, above the floor and below its outline.
        QCOMPARE(panel->form.childAt(QPoint(140, 490)), panel->control("imgCan"));
    }

    void aSecondSaleMidDropStartsOverFromTheTop() {
        panel->insert("2d");
        QTest::mouseClick(panel->control("cmdOrder(1)"), Qt::LeftButton);
        // Four steps down the can is at 427, the fourth value in the list of the test above.
        panel->tick("timerCanOut", 4);
        QCOMPARE(canTop(), 427);
        panel->insert("2d 50c");
        QTest::mouseClick(panel->control("cmdOrder(9)"), Qt::LeftButton);
        // The can is back at the top at once, before another tick.
        QCOMPARE(canTop(), 400);
        QVERIFY(panel->timer("timerCanOut")->isActive());
        // Ten steps and the tick that stops the timer. Had the step count carried on from the
        // first sale, the can would not have had the ten steps it needs to reach 467 from the top.
        panel->tick("timerCanOut", 11);
        QCOMPARE(canTop(), 467);
        QVERIFY(!panel->timer("timerCanOut")->isActive());
    }
};

// Supplies main() with the QApplication that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestCoinDrag)
#include "tst_coindrag.moc"
