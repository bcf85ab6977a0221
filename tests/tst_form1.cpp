// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "interruption.h"
#include "panelfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

// Drives the vending machine's window with mouse, key and timer events, then compares what it
// shows with the state behind it. Every run of a test gets a window of its own: init() builds the
// PanelFixture and waits for it to be exposed, the test inserts coins and presses controls through
// it, and cleanup() destroys it, so no credit or stock carries over. A slot ending in _data
// supplies the rows for the test of the same name, which runs once a row. In the layout and
// accessibility tests the row's tag is also the name of the control looked up, so renaming such a
// row changes what is tested.
class TestForm1 : public QObject {
    Q_OBJECT

    std::unique_ptr<PanelFixture> panel;

    // Qt keeps sibling widgets in children() in stacking order, so a higher index is painted over
    // a lower one. A widget that is not a direct child of the form gives -1 and so counts as
    // lowest of all.
    int stackIndex(const char* name) const {
        QWidget* widget = panel->control(name);
        return panel->form.children().indexOf(widget);
    }

private slots:
    // Set once, before any window is built, because the tests compare amounts as literal text such
    // as "$2.40".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init() {
        panel = std::make_unique<PanelFixture>();
        // A failure here makes Qt Test skip the test function, so no test runs against a window
        // that never appeared.
        QVERIFY(QTest::qWaitForWindowExposed(&panel->form));
    }
    // Without this, init() would build the next window while the old one was still alive, since
    // the old pointer is released only on assignment.
    void cleanup() { panel.reset(); }

    void windowIsFixedSizeWithTitleAndCloseBoxOnly() {
        QCOMPARE(panel->form.windowTitle(), "Vending Machine - Orvanel");
        QCOMPARE(panel->form.size(), QSize(559, 533));
        // Equal minimum and maximum sizes are how a Qt widget is held to one size.
        QCOMPARE(panel->form.minimumSize(), panel->form.maximumSize());
        const Qt::WindowFlags flags = panel->form.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!panel->form.windowIcon().isNull());
    }

    // Pixel boxes worked out by hand from the twips of the layout: 15 twips
    // to the pixel, outlines and lines centred on their edges.
    void everyControlLiesWhereTheLayoutPutsIt_data() {
        QTest::addColumn<QRect>("box");
        QTest::newRow("cmdMoneyBack") << QRect(479, 64, 61, 41);
        QTest::newRow("txtChange") << QRect(312, 484, 149, 41);
        // Two columns, five rows, numbered across and then down. For i = 7 the odd number gives x
        // = 388, and 7 / 2 = 3 gives y = 124 + 64 * 3 = 316.
        for (int i = 0; i < 10; ++i)
            QTest::addRow("cmdOrder(%d)", i)
                << QRect(i % 2 ? 388 : 312, 124 + 64 * (i / 2), 73, 61);
        // Both lines are centred on x = 297: Line1 fills that column alone, Line2 is three pixels
        // wide and covers 296 to 298.
        QTest::newRow("Line1") << QRect(297, 0, 1, 533);
        QTest::newRow("Line2") << QRect(296, 0, 3, 533);
        QTest::newRow("imgIcon") << QRect(632, 104, 66, 66);
        QTest::newRow("Shape2") << QRect(51, 460, 203, 67);
        QTest::newRow("Image1") << QRect(8, 8, 292, 454);
        QTest::newRow("imgCan") << QRect(80, 400, 119, 63);
        QTest::newRow("img2d") << QRect(480, 468, 58, 54);
        QTest::newRow("img1d") << QRect(475, 397, 69, 69);
        QTest::newRow("img50c") << QRect(467, 315, 85, 85);
        QTest::newRow("img20c") << QRect(473, 241, 72, 72);
        QTest::newRow("img10c") << QRect(477, 180, 64, 64);
        QTest::newRow("Label1") << QRect(312, 468, 137, 17);
        QTest::newRow("imgSlot") << QRect(340, 72, 97, 25);
        QTest::newRow("slot") << QRect(346, 78, 85, 13);
        QTest::newRow("img5c") << QRect(484, 124, 54, 54);
        QTest::newRow("lblDisplay") << QRect(304, 8, 241, 33);
        // The same outline as Shape2, one pixel smaller on every side.
        QTest::newRow("Shape1") << QRect(52, 461, 201, 65);
    }
    void everyControlLiesWhereTheLayoutPutsIt() {
        QFETCH(QRect, box);
        QWidget* widget = panel->control(QTest::currentDataTag());
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), box);
    }

    void stackingHidesTheCanAndKeepsButtonsOnTop() {
        QVERIFY(stackIndex("Image1") > stackIndex("imgCan"));
        QVERIFY(stackIndex("imgCan") > stackIndex("Shape1"));
        QVERIFY(stackIndex("Shape2") > stackIndex("imgCan"));
        QVERIFY(stackIndex("imgSlot") > stackIndex("slot"));
        // Only the first and last of the ten selections are sampled. If the lowest of these four
        // lies above a control, all four do.
        const int lowestButton = std::min({stackIndex("cmdMoneyBack"), stackIndex("txtChange"),
                                           stackIndex("cmdOrder(0)"), stackIndex("cmdOrder(9)")});
        for (const char* below : {"Line1", "Line2", "Image1", "imgCan", "lblDisplay", "Label1"})
            QVERIFY2(stackIndex(below) < lowestButton, below);
        // The can at rest shows only its lowest row below the photograph.
        const QRect can = panel->control("imgCan")->geometry();
        // The photograph's last row is y = 8 + 454 - 1 = 461 and the can's is 400 + 63 - 1 = 462,
        // so just that one row is left uncovered. The centre, at y = 431, must hit the photograph.
        QCOMPARE(panel->form.childAt(can.center()), panel->control("Image1"));
        // Shape2 also spans this point and is stacked above the can, so this holds only while
        // childAt() passes over the shape there.
        QCOMPARE(panel->form.childAt(QPoint(can.center().x(), can.bottom())),
                 panel->control("imgCan"));
    }

    // The holder's box starts at x = 632, past the right edge of a window 559 pixels wide.
    void iconHolderIsNeverOnTheWindow() {
        QVERIFY(!panel->form.rect().intersects(panel->control("imgIcon")->geometry()));
        QCOMPARE(panel->control("imgIcon")->toolTip(), "5 cent");
    }

    void startsWithTheFirstFrameAnEmptyChangeBoxAndTheDisplayTicking() {
        QCOMPARE(panel->display(), "Vending Machin");
        QCOMPARE(panel->change(), "");
        QVERIFY(panel->timer("timerDisplay")->isActive());
        QCOMPARE(panel->timer("timerDisplay")->interval(), 500);
        // Qt's default coarse timers may be up to 5% out, which would be 25 ms of these 500.
        QCOMPARE(panel->timer("timerDisplay")->timerType(), Qt::PreciseTimer);
        QVERIFY(!panel->timer("timerCanOut")->isActive());
        // The display shows fourteen characters of a longer text; after two ticks it has moved on
        // by one letter.
        panel->tick("timerDisplay", 2);
        QCOMPARE(panel->display(), "ending Machine");
    }

    void tabVisitsTheSelectionsThenTheChangeBoxThenMoneyBack() {
        // Without an active window focusWidget() is null, and the lines below dereference it.
        QApplication::setActiveWindow(&panel->form);
        QVERIFY(QTest::qWaitForWindowActive(&panel->form));
        QStringList visited{QApplication::focusWidget()->objectName()};
        // Ten selections, the change box and Money Back make twelve stops, so the twelfth Tab must
        // wrap to the first selection. Each key goes to whichever widget has the focus by then.
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QStringList expected;
        for (int i = 0; i < 10; ++i)
            expected << QStringLiteral("cmdOrder(%1)").arg(i);
        expected << "txtChange"
                 << "cmdMoneyBack"
                 << "cmdOrder(0)";
        QCOMPARE(visited, expected);
    }

    // A plain QPushButton answers the left button only, so the other two rows depend on the
    // panel's own handling.
    void anyMouseButtonPressesAndReleasesASelection_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    void anyMouseButtonPressesAndReleasesASelection() {
        QFETCH(Qt::MouseButton, button);
        QWidget* selection = panel->control("cmdOrder(9)");
        QTest::mousePress(selection, button);
        QVERIFY(panel->form.state().displayFrozen);
        QCOMPARE(panel->display(), "$2.40");
        // The marquee has to stop while the price is up, or its next tick would write over it.
        QVERIFY(!panel->timer("timerDisplay")->isActive());
        QTest::mouseRelease(selection, button);
        QVERIFY(!panel->form.state().displayFrozen);
        QVERIFY(panel->timer("timerDisplay")->isActive());
        QCOMPARE(panel->display(), "$2.40"); // until the next tick
    }

    // The window system sends the second press of a fast double click as a
    // double-click event; it still presses the button.
    void theSecondPressOfADoubleClickStillSells() {
        panel->insert({"img2d"});
        QWidget* selection = panel->control("cmdOrder(1)");
        QTest::mouseDClick(selection, Qt::LeftButton);
        // Stock starts at 10, so 9 means exactly one can was sold.
        QCOMPARE(panel->form.state().itemStock[1], 9);
        QTest::mouseRelease(selection, Qt::LeftButton);
        QVERIFY(!panel->form.state().displayFrozen);
    }

    // A held selection whose window loses the pointer comes up as if let
    // go: the display runs again and shows the credit. Its real release,
    // coming later, is not a second one: it leaves another held selection
    // alone.
    void aHeldSelectionComesUpWhenTheWindowLosesThePointer_data() {
        QTest::addColumn<QString>("kind");
        for (const QString& kind : Interruption::kinds())
            QTest::newRow(qPrintable(kind)) << kind;
    }
    void aHeldSelectionComesUpWhenTheWindowLosesThePointer() {
        QFETCH(QString, kind);
        // Fifty cents does not buy the $2.40 can, so the credit is still there to be shown once
        // the selection comes up.
        panel->insert({"img50c"});
        auto* held = static_cast<QPushButton*>(panel->control("cmdOrder(9)"));
        QTest::mousePress(held, Qt::RightButton);
        QVERIFY(panel->form.state().displayFrozen);
        Interruption interruption(panel->form, kind);
        interruption.begin();
        QVERIFY(!panel->form.state().displayFrozen);
        QVERIFY(!held->isDown());
        QVERIFY(panel->timer("timerDisplay")->isActive());
        // Read from the state and not from the label, which keeps the price until the next tick.
        QCOMPARE(panel->form.state().marqueeText, "$0.50");
        interruption.end();

        QWidget* next = panel->control("cmdOrder(8)");
        QTest::mousePress(next, Qt::LeftButton);
        QCOMPARE(panel->display(), "$2.20");
        // The late release of the first selection arrives while the second is held. If it were
        // taken as a release of whatever is down, the display would start running here.
        QTest::mouseRelease(held, Qt::RightButton);
        QVERIFY(panel->form.state().displayFrozen);
        QTest::mouseRelease(next, Qt::LeftButton);
        QVERIFY(!panel->form.state().displayFrozen);
    }

    void keysOnASelectionDoNothing_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
        QTest::newRow("letter") << int(Qt::Key_A);
    }
    void keysOnASelectionDoNothing() {
        QFETCH(int, key);
        // With credit enough for this selection, a key that did press it would show as a lost can
        // and less credit.
        panel->insert({"img2d"});
        QTest::keyClick(panel->control("cmdOrder(1)"), Qt::Key(key));
        QVERIFY(!panel->form.state().displayFrozen);
        QCOMPARE(panel->form.state().itemStock[1], 10);
        QCOMPARE(panel->form.state().credit, 2.0);
    }

    void moneyBackRefundsFromMouseAndKeyboard_data() {
        QTest::addColumn<int>("key"); // 0 for a mouse click
        QTest::newRow("mouse") << 0;
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("return") << int(Qt::Key_Return);
    }
    void moneyBackRefundsFromMouseAndKeyboard() {
        QFETCH(int, key);
        panel->insert({"img1d", "img20c"});
        QWidget* moneyBack = panel->control("cmdMoneyBack");
        if (key)
            QTest::keyClick(moneyBack, Qt::Key(key));
        else
            QTest::mouseClick(moneyBack, Qt::LeftButton);
        QCOMPARE(panel->change(), "$1.20");
        // QCOMPARE's tolerance for doubles is relative, so against 0.0 the credit must be exactly
        // zero.
        QCOMPARE(panel->form.state().credit, 0.0);
    }

    // Holding the key down repeats its press; one refund all the same, so
    // the change box keeps the amount paid back.
    void holdingAKeyOnMoneyBackRefundsOnce_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
    }
    void holdingAKeyOnMoneyBackRefundsOnce() {
        QFETCH(int, key);
        panel->insert({"img1d", "img20c"});
        QWidget* moneyBack = panel->control("cmdMoneyBack");
        moneyBack->setFocus();
        // Events are built by hand because the auto-repeat flag has to be set, which
        // QTest::keyClick() does not do.
        const auto send = [&](QEvent::Type type, bool repeat) {
            QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
            QApplication::sendEvent(moneyBack, &event);
        };
        send(QEvent::KeyPress, false);
        // Each repeat is a release and a press, both flagged, so the button sees six presses in
        // all but only one real press and one real release.
        for (int i = 0; i < 5; ++i) { // as the window system repeats a held key
            send(QEvent::KeyRelease, true);
            send(QEvent::KeyPress, true);
        }
        send(QEvent::KeyRelease, false);
        QCOMPARE(panel->change(), "$1.20");
        QCOMPARE(panel->form.state().credit, 0.0);
    }

    void controlsTellAssistiveTechnologyWhatTheyAre_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("cmdOrder(0)") << "Cola, $1.80";
        QTest::newRow("cmdOrder(9)") << "Berry Max, $2.40";
        QTest::newRow("cmdMoneyBack") << "Money Back";
        QTest::newRow("img5c") << "5 cent";
        QTest::newRow("img2d") << "2 dollar";
        QTest::newRow("txtChange") << "Change";
        // The name stays fixed while the text scrolls, so a screen reader can still tell which
        // control it is.
        QTest::newRow("lblDisplay") << "Display"; // whatever it shows
    }
    void controlsTellAssistiveTechnologyWhatTheyAre() {
        QFETCH(QString, name);
        QWidget* widget = panel->control(QTest::currentDataTag());
        // Qt owns the interface and keeps it in a cache, so the test must not delete it.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QVERIFY(!accessible->text(QAccessible::Description).isEmpty());
    }

    void theChangeBoxTellsItsText() {
        panel->insert({"img50c"});
        QTest::mouseClick(panel->control("cmdMoneyBack"), Qt::LeftButton);
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(panel->control("txtChange"));
        // The name remains "Change", so the amount has to be told as the value.
        QCOMPARE(accessible->text(QAccessible::Value), "$0.50");
    }

    void theDisplayFontIsFixedPitchAndFitsFourteenCharacters() {
        QWidget* label = panel->control("lblDisplay");
        // QFontInfo describes the face actually matched, where QFont would only repeat what was
        // asked for.
        const QFontInfo info(label->font());
        QVERIFY2(info.fixedPitch(), qPrintable(info.family()));
        QVERIFY(label->fontMetrics().horizontalAdvance(QString(14, u'W')) <= label->width());
        // With the label 241 pixels wide, fourteen characters must take more than 204.85 and at
        // most 241 pixels, or roughly 14.6 to 17.2 each. The lower bound catches a face too small
        // to fill the display.
        QVERIFY(label->fontMetrics().horizontalAdvance(QString(14, u'W')) > label->width() * 0.85);
    }
};

// Creates the QApplication the widgets need and runs the private slots. The .moc include has to
// follow the class, as Q_OBJECT is used here in a source file and not in a header.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
