// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "activewindow.h"
#include "interruption.h"
#include "panel/art/artwork.h"
#include "paneltest.h"
#include "twoinputs.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

class TestMachineWindow : public PanelTest {
    Q_OBJECT

    // The colour at window point `point` of a grab of the window.
    QRgb windowPixel(const QImage& grab, QPoint point) const {
        return grab.pixel(point * panel->form.devicePixelRatioF());
    }

    int stackIndex(const char* name) const {
        QWidget* widget = panel->control(name);
        return panel->form.children().indexOf(widget);
    }

private slots:
    void windowIsFixedSizeWithTitleAndIcon() {
        QCOMPARE(panel->form.windowTitle(), "Vending Machine - Orvanel");
        QCOMPARE(panel->form.size(), QSize(559, 533));
        QCOMPARE(panel->form.minimumSize(), panel->form.maximumSize());
        QVERIFY(!panel->form.windowIcon().isNull());
    }

    // A window manager shows the icon the window has when it is first
    // mapped, and its own until the window sets one.
    void theWindowHasItsIconBeforeItIsShown() {
        const MachineWindow unshown;
        QVERIFY(!unshown.windowIcon().isNull());
    }

    // Pixel boxes worked out by hand from the twips of the layout: 15 twips
    // to the pixel, outlines and lines centred on their edges.
    void everyControlLiesWhereTheLayoutPutsIt_data() {
        QTest::addColumn<QRect>("box");
        QTest::newRow("cmdMoneyBack") << QRect(479, 64, 61, 41);
        QTest::newRow("txtChange") << QRect(312, 484, 149, 41);
        for (int i = 0; i < 10; ++i)
            QTest::addRow("cmdOrder(%d)", i)
                << QRect(i % 2 ? 388 : 312, 124 + 64 * (i / 2), 73, 61);
        QTest::newRow("imgIcon") << QRect(632, 104, 66, 66);
        QTest::newRow("Image1") << QRect(8, 8, 292, 454);
        QTest::newRow("imgCan") << QRect(80, 400, 119, 63);
        QTest::newRow("img2d") << QRect(480, 468, 58, 54);
        QTest::newRow("img1d") << QRect(475, 397, 69, 69);
        QTest::newRow("img50c") << QRect(467, 315, 85, 85);
        QTest::newRow("img20c") << QRect(473, 241, 72, 72);
        QTest::newRow("img10c") << QRect(477, 180, 64, 64);
        QTest::newRow("Label1") << QRect(312, 468, 137, 17);
        QTest::newRow("imgSlot") << QRect(340, 72, 97, 25);
        QTest::newRow("img5c") << QRect(484, 124, 54, 54);
        QTest::newRow("lblDisplay") << QRect(304, 8, 241, 33);
    }
    void everyControlLiesWhereTheLayoutPutsIt() {
        QFETCH(QRect, box);
        QWidget* widget = panel->control(QTest::currentDataTag());
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), box);
    }

    // The lines and rectangles are drawn in the window's background: their
    // edges, worked out by hand as above, seen in the window's pixels.
    void linesAndRectanglesLieWhereTheLayoutPutsThem_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("Line1 over Line2") << QPoint(297, 500) << QRgb(0xffc0c0c0);
        QTest::newRow("Line2, left") << QPoint(296, 500) << QRgb(0xff000000);
        QTest::newRow("Line2, right") << QPoint(298, 500) << QRgb(0xff000000);
        QTest::newRow("left of the lines") << QPoint(295, 500) << QRgb(0xffffffff);
        QTest::newRow("right of the lines") << QPoint(299, 500) << QRgb(0xffffffff);
        QTest::newRow("Line2 at the top") << QPoint(296, 0) << QRgb(0xff000000);
        QTest::newRow("Line2 at the bottom") << QPoint(298, 532) << QRgb(0xff000000);
        QTest::newRow("Shape2, left outside") << QPoint(50, 500) << QRgb(0xffffffff);
        QTest::newRow("Shape2, left edge") << QPoint(51, 500) << QRgb(0xff000000);
        QTest::newRow("Shape2, left inside") << QPoint(53, 500) << QRgb(0xff000000);
        QTest::newRow("Shape1 inside Shape2") << QPoint(54, 500) << QRgb(0xff808080);
        QTest::newRow("Shape1, middle") << QPoint(150, 500) << QRgb(0xff808080);
        QTest::newRow("Shape2, bottom edge") << QPoint(150, 526) << QRgb(0xff000000);
        QTest::newRow("Shape2, bottom outside") << QPoint(150, 527) << QRgb(0xffffffff);
        QTest::newRow("Shape2, right edge") << QPoint(253, 500) << QRgb(0xff000000);
        QTest::newRow("Shape2, right outside") << QPoint(254, 500) << QRgb(0xffffffff);
        QTest::newRow("slot, left outside") << QPoint(345, 84) << QRgb(0xffffffff);
        QTest::newRow("slot, left edge") << QPoint(346, 84) << QRgb(0xff000000);
        QTest::newRow("slot, left inside") << QPoint(350, 84) << QRgb(0xff000000);
        QTest::newRow("slot, fill") << QPoint(351, 84) << QRgb(0xffc0c0c0);
        QTest::newRow("slot, top edge") << QPoint(388, 78) << QRgb(0xff000000);
        QTest::newRow("slot, top outside") << QPoint(388, 77) << QRgb(0xffffffff);
        QTest::newRow("slot, bottom edge") << QPoint(388, 90) << QRgb(0xff000000);
        QTest::newRow("slot, right edge") << QPoint(430, 84) << QRgb(0xff000000);
        QTest::newRow("slot, right outside") << QPoint(431, 84) << QRgb(0xffffffff);
    }
    void linesAndRectanglesLieWhereTheLayoutPutsThem() {
        QFETCH(QPoint, point);
        QFETCH(QRgb, colour);
        QCOMPARE(QColor(windowPixel(panel->form.grab().toImage(), point)),
                 QColor::fromRgba(colour));
    }

    // The stand and the coins show their pictures at their controls' boxes.
    void fixedPicturesLieWhereTheLayoutPutsThem_data() {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QRect>("box"); // what shows of it, where nothing lies above it
        // The lines cover the stand's right edge and the tray's outline its lowest rows.
        QTest::newRow("Image1") << "stand" << QRect(8, 8, 288, 452);
        QTest::newRow("img5c") << "coin5c" << QRect(484, 124, 54, 54);
        QTest::newRow("img10c") << "coin10c" << QRect(477, 180, 64, 61); // img20c lies over it
        QTest::newRow("img20c") << "coin20c" << QRect(473, 241, 72, 72);
        QTest::newRow("img50c") << "coin50c" << QRect(467, 315, 85, 82); // img1d lies over it
        QTest::newRow("img1d") << "coin1d" << QRect(475, 397, 69, 69);
        QTest::newRow("img2d") << "coin2d" << QRect(480, 468, 58, 54);
    }
    void fixedPicturesLieWhereTheLayoutPutsThem() {
        QFETCH(QString, image);
        QFETCH(QRect, box);
        const QRect whole = panel->control(QTest::currentDataTag())->geometry();
        const qreal ratio = panel->form.devicePixelRatioF();
        const QImage picture = artworkImage(image.toStdString(), ratio, whole.size())
                                   .convertToFormat(QImage::Format_RGB32);
        const QImage shown = panel->form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect device(box.topLeft() * ratio, box.size() * ratio);
        QCOMPARE(shown.copy(device), picture.copy(QRect(QPoint(), device.size())));
        // One pixel further out is no longer the picture.
        QVERIFY(shown.copy(device.translated(-1, 0)) !=
                picture.copy(QRect(QPoint(), device.size())));
    }

    // The can passes behind the stand and the tray's outline and over the tray's floor.
    void stackingHidesTheCanAndKeepsButtonsOnTop() {
        const QImage before = panel->form.grab().toImage();
        panel->insert("2d");
        QTest::mousePress(panel->control("cmdOrder(0)"), Qt::LeftButton);
        QTest::mouseRelease(panel->control("cmdOrder(0)"), Qt::LeftButton);
        panel->tick("timerCanOut", 5); // 500 twips down: its top at 433
        QCOMPARE(panel->control("imgCan")->y(), 433);
        const QImage during = panel->form.grab().toImage();
        for (int y = 433; y < 462; ++y) // behind the stand
            QCOMPARE(windowPixel(during, QPoint(140, y)), windowPixel(before, QPoint(140, y)));
        for (int y = 460; y < 463; ++y) // behind the outline
            QCOMPARE(QColor(windowPixel(during, QPoint(140, y))), QColor(Qt::black));
        int canRows = 0; // over the floor
        for (int y = 463; y < 496; ++y)
            canRows += windowPixel(during, QPoint(140, y)) != QColor(0xff808080).rgba();
        QVERIFY2(canRows > 20, qPrintable(QString::number(canRows)));

        // The mouse finds the stand, not the can, where the stand hides it.
        QVERIFY(stackIndex("Image1") > stackIndex("imgCan"));
        const int lowestButton = std::min({stackIndex("cmdMoneyBack"), stackIndex("txtChange"),
                                           stackIndex("cmdOrder(0)"), stackIndex("cmdOrder(9)")});
        for (const char* below : {"Image1", "imgCan", "lblDisplay", "Label1"})
            QVERIFY2(stackIndex(below) < lowestButton, below);
        const QRect can = panel->control("imgCan")->geometry();
        QCOMPARE(panel->form.childAt(QPoint(can.center().x(), 440)), panel->control("Image1"));
        QCOMPARE(panel->form.childAt(QPoint(can.center().x(), 470)), panel->control("imgCan"));
    }

    void iconHolderIsNeverOnTheWindow() {
        QVERIFY(!panel->form.rect().intersects(panel->control("imgIcon")->geometry()));
        QCOMPARE(panel->control("imgIcon")->toolTip(), "5 cent");
    }

    // A coin's tooltip opens where the coin's pointer, 64 pixels held at its
    // centre, does not cover it.
    void aCoinsTooltipOpensClearOfItsPointer() {
        QWidget* coin = panel->control("img50c");
        const QPoint at = coin->rect().center();
        const QPoint global = coin->mapToGlobal(at);
        QEnterEvent enter(at, at, global); // the tip comes after the pointer
        QApplication::sendEvent(coin, &enter);
        QHelpEvent help(QEvent::ToolTip, at, global);
        QApplication::sendEvent(coin, &help);
        QWidget* tip = nullptr;
        QTRY_VERIFY((tip = [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->inherits("QTipLabel") && widget->isVisible())
                    return widget;
            }
            return static_cast<QWidget*>(nullptr);
        }()));
        const QRect pointer(global - QPoint(32, 32), QSize(64, 64));
        QVERIFY2(!tip->geometry().intersects(pointer),
                 qPrintable(QStringLiteral("tip at %1,%2").arg(tip->x()).arg(tip->y())));
        QToolTip::hideText();
    }

    void startsWithTheFirstFrameAnEmptyChangeBoxAndTheDisplayTicking() {
        QCOMPARE(panel->display(), "Vending Machin");
        QCOMPARE(panel->change(), "");
        QVERIFY(panel->timer("timerDisplay")->isActive());
        QCOMPARE(panel->timer("timerDisplay")->interval(), 500);
        QVERIFY(!panel->timer("timerCanOut")->isActive());
        panel->tick("timerDisplay", 2);
        QCOMPARE(panel->display(), "ending Machine");
    }

    void tabVisitsTheSelectionsThenTheChangeBoxThenMoneyBack() {
        QVERIFY(activate(panel->form));
        QStringList visited{QApplication::focusWidget()->objectName()};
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
        QVERIFY(!panel->timer("timerDisplay")->isActive());
        QTest::mouseRelease(selection, button);
        QVERIFY(!panel->form.state().displayFrozen);
        QVERIFY(panel->timer("timerDisplay")->isActive());
        QCOMPARE(panel->display(), "$2.40"); // until the next tick
    }

    // The window system sends the second press of a fast double click as a
    // double-click event; it still presses the button.
    void theSecondPressOfADoubleClickStillSells() {
        panel->insert("2d");
        QWidget* selection = panel->control("cmdOrder(1)");
        QTest::mouseDClick(selection, Qt::LeftButton);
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
        panel->insert("50c");
        auto* held = static_cast<QPushButton*>(panel->control("cmdOrder(9)"));
        QTest::mousePress(held, Qt::RightButton);
        QVERIFY(panel->form.state().displayFrozen);
        Interruption interruption(panel->form, kind);
        QVERIFY2(interruption.begin(), qPrintable(kind));
        QVERIFY(!panel->form.state().displayFrozen);
        QVERIFY(!held->isDown());
        QVERIFY(panel->timer("timerDisplay")->isActive());
        QCOMPARE(panel->form.state().marqueeText, "$0.50");
        QVERIFY2(interruption.end(), qPrintable(kind));

        QWidget* next = panel->control("cmdOrder(8)");
        QTest::mousePress(next, Qt::LeftButton);
        QCOMPARE(panel->display(), "$2.20");
        QTest::mouseRelease(held, Qt::RightButton);
        QVERIFY(panel->form.state().displayFrozen);
        QTest::mouseRelease(next, Qt::LeftButton);
        QVERIFY(!panel->form.state().displayFrozen);
    }

    // A finger holds Grape while the mouse does something else, or the
    // other way round. The toolkit keeps one button state for both and may
    // then never pass the holding input's release on: the selection comes
    // up at the first event that shows its button up (one of its own
    // input's, or the other's release), runs the release once, and its real
    // release, if it comes, is not a second one. The other input's moves
    // say nothing of the holding one's button.
    void aHeldSelectionComesUpOnceWhenItsReleaseIsLost_data() {
        QTest::addColumn<int>("holder");
        QTest::addColumn<QString>("then");
        QTest::addColumn<bool>("upBeforeItsRelease");
        for (int holder : {TwoInputs::Finger, TwoInputs::Mouse}) {
            const char* name = holder == TwoInputs::Finger ? "finger" : "mouse";
            QTest::addRow("%s holds, the other clicks the bare panel", name)
                << holder << "other clicks" << true;
            QTest::addRow("%s holds, its own input moves with the button up", name)
                << holder << "own moves up" << true;
            QTest::addRow("%s holds, the other moves over the window", name)
                << holder << "other moves" << false;
        }
    }
    void aHeldSelectionComesUpOnceWhenItsReleaseIsLost() {
        QFETCH(int, holder);
        QFETCH(QString, then);
        QFETCH(bool, upBeforeItsRelease);
        const auto own = TwoInputs::Input(holder);
        const auto other = own == TwoInputs::Finger ? TwoInputs::Mouse : TwoInputs::Finger;
        const TwoInputs inputs(panel->form);
        panel->insert("1d");
        auto* grape = static_cast<QPushButton*>(panel->control("cmdOrder(2)"));
        const QPoint onGrape = grape->geometry().center();
        const QPoint bare(550, 200);
        QSignalSpy released(grape, SIGNAL(comesUp()));
        inputs.press(own, grape, onGrape, Qt::LeftButton);
        QCOMPARE(panel->display(), "$2.20");
        if (then == "other clicks") {
            inputs.press(other, &panel->form, bare, Qt::LeftButton);
            inputs.release(other, &panel->form, bare, Qt::NoButton);
        } else if (then == "own moves up") {
            inputs.move(own, &panel->form, bare, Qt::NoButton);
        } else {
            inputs.move(other, &panel->form, bare, Qt::NoButton);
            inputs.move(other, grape, onGrape, Qt::NoButton);
        }
        QCOMPARE(released.count(), upBeforeItsRelease ? 1 : 0);
        QCOMPARE(panel->form.state().displayFrozen, !upBeforeItsRelease);
        QCOMPARE(grape->isDown(), !upBeforeItsRelease);
        inputs.release(own, grape, onGrape, Qt::NoButton);
        QCOMPARE(released.count(), 1);
        QVERIFY(!panel->form.state().displayFrozen);
        QVERIFY(!grape->isDown());
        panel->tick("timerDisplay");
        QCOMPARE(panel->display(), "$1.00");
        // Later events of either input find nothing held.
        inputs.move(own, &panel->form, bare, Qt::NoButton);
        inputs.release(other, &panel->form, bare, Qt::NoButton);
        QCOMPARE(released.count(), 1);
        inputs.press(own, grape, onGrape, Qt::LeftButton);
        QCOMPARE(panel->display(), "$2.20");
        inputs.release(own, grape, onGrape, Qt::NoButton);
    }

    // The selections share the face the style draws: equal buttons look
    // alike around their pictures, and a held one shows its own state.
    void selectionsShareTheirFaceButNotTheirState() {
        const auto ring = [this](const char* name) {
            QWidget* button = panel->control(name);
            const qreal ratio = button->devicePixelRatioF();
            QImage image = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            // The picture's part, 2 pixels in from each side, is left out.
            const QRect face = QRect(QPoint(2, 2) * ratio, (button->size() - QSize(4, 4)) * ratio);
            for (int y = face.top(); y <= face.bottom(); ++y)
                for (int x = face.left(); x <= face.right(); ++x)
                    image.setPixel(x, y, 0);
            return image;
        };
        QCOMPARE(ring("cmdOrder(4)"), ring("cmdOrder(2)"));
        QWidget* held = panel->control("cmdOrder(2)");
        QTest::mousePress(held, Qt::LeftButton);
        QVERIFY(ring("cmdOrder(4)") != ring("cmdOrder(2)"));
        QTest::mouseRelease(held, Qt::LeftButton);
        QCOMPARE(ring("cmdOrder(4)"), ring("cmdOrder(2)"));
    }

    // P on the focused selection is a press of it while held, as a mouse
    // button is: the price while down, a sale when the credit covers it, an
    // empty selection only sets its message; the release runs the display again.
    void thePushKeyPressesAndReleasesASelection_data() {
        QTest::addColumn<int>("sales");     // of cmdOrder(0), $1.80, before the key
        QTest::addColumn<QString>("drops"); // then inserted
        QTest::addColumn<bool>("frozen");   // while the key is down
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stock");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("marquee"); // after the release
        QTest::newRow("enough credit")
            << 0 << "2d" << false << "$1.80" << 9 << "$0.20" << IDLE_MESSAGE;
        QTest::newRow("the price exactly")
            << 0 << "1d 50c 20c 10c" << false << "$1.80" << 9 << "$0.00" << IDLE_MESSAGE;
        QTest::newRow("too little") << 0 << "1d" << true << "$1.80" << 10 << ""
                                    << "$1.00";
        QTest::newRow("no credit") << 0 << "" << true << "$1.80" << 10 << "" << IDLE_MESSAGE;
        QTest::newRow("empty") << 10 << "2d" << false << "$1.80" << 0 << "$0.20"
                               << "$2.00";
    }
    void thePushKeyPressesAndReleasesASelection() {
        QFETCH(int, sales);
        QFETCH(QString, drops);
        QFETCH(bool, frozen);
        QFETCH(QString, shown);
        QFETCH(int, stock);
        QFETCH(QString, change);
        QFETCH(QString, marquee);
        QWidget* selection = panel->control("cmdOrder(0)");
        for (int i = 0; i < sales; ++i) {
            panel->insert("2d");
            QTest::mouseClick(selection, Qt::LeftButton);
        }
        panel->insert(drops);
        selection->setFocus();
        QTest::keyPress(selection, Qt::Key_P);
        QCOMPARE(panel->form.state().displayFrozen, frozen);
        QCOMPARE(panel->timer("timerDisplay")->isActive(), !frozen);
        QCOMPARE(panel->display(), shown);
        QCOMPARE(panel->form.state().itemStock[0], stock);
        QCOMPARE(panel->change(), change);
        if (sales == 0)
            QCOMPARE(panel->timer("timerCanOut")->isActive(), stock == 9);
        if (sales == 10)
            QCOMPARE(panel->form.state().marqueeText, OUT_OF_ORDER_MESSAGE);
        QVERIFY(static_cast<QPushButton*>(selection)->isDown());
        QTest::keyRelease(selection, Qt::Key_P);
        QVERIFY(!static_cast<QPushButton*>(selection)->isDown());
        QVERIFY(!panel->form.state().displayFrozen);
        QVERIFY(panel->timer("timerDisplay")->isActive());
        QCOMPARE(panel->form.state().marqueeText, marquee);
        QCOMPARE(panel->display(), shown); // until the next tick
    }

    // A held P repeats as the window system repeats a held key: with a
    // release and a press, or with presses alone, each flagged as repeats
    // and stamped from 660 ms after the press on, every 40 ms. One press all
    // the same, with the credit for two cans.
    void aHeldPushKeyIsOnePress_data() {
        QTest::addColumn<bool>("withReleases");
        QTest::addColumn<bool>("flagged");
        QTest::newRow("release and press") << true << true;
        // As the toolkit under X11 sends them when the press was not yet
        // queued as it read the release.
        QTest::newRow("release and press, not flagged") << true << false;
        QTest::newRow("presses alone") << false << true;
    }
    void aHeldPushKeyIsOnePress() {
        QFETCH(bool, withReleases);
        QFETCH(bool, flagged);
        panel->insert("2d 2d");
        QWidget* selection = panel->control("cmdOrder(1)");
        selection->setFocus();
        QSignalSpy downs(selection, SIGNAL(goesDown()));
        QSignalSpy ups(selection, SIGNAL(comesUp()));
        const auto send = [&](QEvent::Type type, bool repeat, int ms) {
            QKeyEvent event(type, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"), repeat);
            event.setTimestamp(50'000 + ms);
            QApplication::sendEvent(selection, &event);
        };
        send(QEvent::KeyPress, false, 0);
        for (int i = 0; i < 5; ++i) {
            if (withReleases)
                send(QEvent::KeyRelease, flagged, 660 + 40 * i);
            send(QEvent::KeyPress, flagged, 660 + 40 * i);
        }
        QCOMPARE(ups.count(), 0);
        QVERIFY(panel->form.state().displayFrozen == false); // sold
        send(QEvent::KeyRelease, false, 900);
        QTRY_COMPARE(ups.count(), 1);
        QCOMPARE(downs.count(), 1);
        QCOMPARE(panel->form.state().itemStock[1], 9);
        QCOMPARE(panel->form.state().credit, 0.0);
        QCOMPARE(panel->change(), "$2.00");
    }

    // The focus leaving a selection while P is down lets it go: the key's
    // release goes to the control the focus went to, which leaves it alone.
    void theFocusLeavingLetsGoOfThePushKey() {
        panel->insert("1d");
        QWidget* held = panel->control("cmdOrder(1)");
        QWidget* next = panel->control("cmdOrder(2)");
        held->setFocus();
        QSignalSpy nextUps(next, SIGNAL(comesUp()));
        QTest::keyPress(held, Qt::Key_P);
        QVERIFY(panel->form.state().displayFrozen);
        next->setFocus();
        QVERIFY(!panel->form.state().displayFrozen);
        QVERIFY(!static_cast<QPushButton*>(held)->isDown());
        QTest::keyRelease(next, Qt::Key_P);
        QCOMPARE(nextUps.count(), 0);
        QCOMPARE(panel->form.state().marqueeText, "$1.00");
    }

    // Tabbing into the change box selects nothing, as a screen reader would
    // say the amount again as selected, and its loss on the way out.
    void theChangeBoxSelectsNothingOnTheWayIn_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("tab from the last selection") << int(Qt::Key_Tab);
        QTest::newRow("shift+tab from Money Back") << int(Qt::Key_Backtab);
    }
    void theChangeBoxSelectsNothingOnTheWayIn() {
        QFETCH(int, key);
        panel->form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel->form));
        panel->insert("1d 20c");
        QTest::mouseClick(panel->control("cmdMoneyBack"), Qt::LeftButton);
        auto* change = static_cast<QLineEdit*>(panel->control("txtChange"));
        QWidget* from = panel->control(key == Qt::Key_Tab ? "cmdOrder(9)" : "cmdMoneyBack");
        from->setFocus();
        QTest::keyClick(from, Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), change);
        QCOMPARE(change->text(), "$1.20");
        QVERIFY(!change->hasSelectedText());
    }

    void keysOnASelectionDoNothing_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
        QTest::newRow("letter") << int(Qt::Key_A);
        QTest::newRow("shift+P") << (Qt::SHIFT | Qt::Key_P).toCombined();
        QTest::newRow("ctrl+P") << (Qt::CTRL | Qt::Key_P).toCombined();
    }
    void keysOnASelectionDoNothing() {
        QFETCH(int, key);
        panel->insert("2d");
        const QKeyCombination combination = QKeyCombination::fromCombined(key);
        QTest::keyClick(panel->control("cmdOrder(1)"), combination.key(),
                        combination.keyboardModifiers());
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
        panel->insert("1d 20c");
        QWidget* moneyBack = panel->control("cmdMoneyBack");
        if (key)
            QTest::keyClick(moneyBack, Qt::Key(key));
        else
            QTest::mouseClick(moneyBack, Qt::LeftButton);
        QCOMPARE(panel->change(), "$1.20");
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
        panel->insert("1d 20c");
        QWidget* moneyBack = panel->control("cmdMoneyBack");
        moneyBack->setFocus();
        const auto send = [&](QEvent::Type type, bool repeat) {
            QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
            QApplication::sendEvent(moneyBack, &event);
        };
        send(QEvent::KeyPress, false);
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
        QTest::newRow("lblDisplay") << "Display"; // whatever it shows
    }
    void controlsTellAssistiveTechnologyWhatTheyAre() {
        QFETCH(QString, name);
        QWidget* widget = panel->control(QTest::currentDataTag());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QVERIFY(!accessible->text(QAccessible::Description).isEmpty());
    }

    void theChangeBoxTellsItsText() {
        panel->insert("50c");
        QTest::mouseClick(panel->control("cmdMoneyBack"), Qt::LeftButton);
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(panel->control("txtChange"));
        QCOMPARE(accessible->text(QAccessible::Value), "$0.50");
    }

    void theDisplayFontIsFixedPitchAndFitsFourteenCharacters() {
        QWidget* label = panel->control("lblDisplay");
        const QFontInfo info(label->font());
        QVERIFY2(info.fixedPitch(), qPrintable(info.family()));
        QVERIFY(label->fontMetrics().horizontalAdvance(QString(14, u'W')) <= label->width());
        QVERIFY(label->fontMetrics().horizontalAdvance(QString(14, u'W')) > label->width() * 0.85);
    }
};

QTEST_MAIN(TestMachineWindow)
#include "tst_machinewindow.moc"
