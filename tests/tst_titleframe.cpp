// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "activewindow.h"
#include "interruption.h"
#include "panel/chrome/titlebar.h"
#include "panel/chrome/titleframe.h"
#include "panel/input/coindrag.h"
#include "panel/window/machinewindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

// The panel inside the frame that draws its own title bar, as the program
// shows it on Wayland.
class TestTitleFrame : public QObject {
    Q_OBJECT

    MachineWindow* form = nullptr; // the frame's child
    std::unique_ptr<TitleFrame> frame;

    QWidget* control(const char* name) const { return form->findChild<QWidget*>(name); }

    // Presses on `source`, moves to panel point `to` and lets go there,
    // with the events the window system sends under its grab.
    void drag(QWidget* source, QPoint to, const std::function<void()>& midway = {}) const {
        QTest::mousePress(source, Qt::LeftButton, {}, source->rect().center());
        QMouseEvent move(QEvent::MouseMove, source->mapFrom(form, to), form->mapToGlobal(to),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(source, &move);
        if (midway)
            midway();
        QTest::mouseRelease(source, Qt::LeftButton, {}, source->mapFrom(form, to));
    }
    static constexpr QPoint SLOT{388, 84}; // the slot's centre

private slots:
    void init() {
        form = new MachineWindow;
        frame = std::make_unique<TitleFrame>(form);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    }
    void cleanup() {
        QVERIFY(!QGuiApplication::overrideCursor());
        frame.reset();
    }

    // The panel keeps its size and place under the bar; the frame opens
    // just large enough and carries the panel's title and icon.
    void theFrameHoldsThePanelUnderItsOwnTitleBar() {
        QVERIFY(frame->isWindow());
        QVERIFY(!form->isWindow());
        QCOMPARE(form->parentWidget(), frame.get());
        QCOMPARE(form->geometry(), QRect(TitleFrame::BORDER, TitleBar::HEIGHT, 559, 533));
        const QSize outer(559 + 2 * TitleFrame::BORDER,
                          TitleBar::HEIGHT + 533 + TitleFrame::BORDER);
        QCOMPARE(frame->size(), outer);
        QCOMPARE(frame->naturalSize(), outer);
        QCOMPARE(frame->windowTitle(), "Vending Machine - Orvanel");
        QCOMPARE(frame->windowIcon().pixmap(70).toImage(), form->windowIcon().pixmap(70).toImage());
        QCOMPARE(frame->titleBar()->geometry(),
                 QRect(TitleFrame::BORDER, 0, 559, TitleBar::HEIGHT));
    }

    // Maximised or fullscreen, the frame takes the whole screen and keeps the
    // panel at its own size in the middle under the bar; back to normal, it
    // is just large enough again.
    void aMaximisedFrameCentresThePanel_data() {
        QTest::addColumn<Qt::WindowState>("state");
        QTest::newRow("maximised") << Qt::WindowMaximized;
        QTest::newRow("fullscreen") << Qt::WindowFullScreen;
    }
    void aMaximisedFrameCentresThePanel() {
        QFETCH(Qt::WindowState, state);
        const QSize natural = frame->size();
        frame->setWindowState(state);
        QTRY_VERIFY(frame->width() > natural.width() && frame->height() > natural.height());
        QCOMPARE(form->size(), QSize(559, 533));
        const QRect below(TitleFrame::BORDER, TitleBar::HEIGHT,
                          frame->width() - 2 * TitleFrame::BORDER,
                          frame->height() - TitleBar::HEIGHT - TitleFrame::BORDER);
        QVERIFY(qAbs(form->geometry().center().x() - below.center().x()) <= 1);
        QVERIFY(qAbs(form->geometry().center().y() - below.center().y()) <= 1);
        QCOMPARE(frame->titleBar()->width(), below.width());
        frame->setWindowState(Qt::WindowNoState);
        QTRY_COMPARE(frame->size(), natural);
        QCOMPARE(form->geometry(), QRect(TitleFrame::BORDER, TitleBar::HEIGHT, 559, 533));
    }

    void theTitleBarOffersOnlyAButtonThatCloses() {
        const auto buttons = frame->titleBar()->findChildren<QAbstractButton*>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first(), frame->titleBar()->closeButton());
        QCOMPARE(buttons.first()->accessibleName(), "Close");
        QTest::mouseClick(buttons.first(), Qt::LeftButton);
        QVERIFY(!frame->isVisible());
    }

    // The focus starts on the first selection, as in the panel's own window,
    // and Tab goes round the panel only: the close button never takes it.
    void theKeyboardFocusStaysWithThePanel() {
        QVERIFY(activate(*frame));
        QCOMPARE(QApplication::focusWidget(), control("cmdOrder(0)"));
        control("cmdMoneyBack")->setFocus(); // the last in the panel's order
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control("cmdOrder(0)"));
    }

    void aCoinDraggedOntoTheSlotPays_data() {
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<double>("credit");
        QTest::newRow("the slot") << SLOT << 2.0;
        QTest::newRow("the stand") << QPoint(150, 200) << 0.0;
        // Where the title bar lies, just above the panel: not the slot.
        QTest::newRow("the title bar") << QPoint(SLOT.x(), -TitleBar::HEIGHT / 2) << 0.0;
    }
    void aCoinDraggedOntoTheSlotPays() {
        QFETCH(QPoint, to);
        QFETCH(double, credit);
        QCOMPARE(control("imgSlot")->geometry().center(), SLOT);
        drag(control("img2d"), to);
        QCOMPARE(form->state().credit, credit);
    }

    // The desktop takes the pointer from the frame, not from the panel inside
    // it: the drag ends all the same, and the later release drops nothing.
    void aDragEndsWhenTheFrameLosesThePointer_data() {
        QTest::addColumn<QString>("kind");
        for (const QString& kind : Interruption::kinds())
            QTest::newRow(qPrintable(kind)) << kind;
    }
    void aDragEndsWhenTheFrameLosesThePointer() {
        QFETCH(QString, kind);
        Interruption interruption(*frame, kind);
        drag(control("img2d"), SLOT, [&] {
            QVERIFY(form->drag().isDragging());
            QVERIFY2(interruption.begin(), qPrintable(kind));
            QVERIFY(!form->drag().isDragging());
            QVERIFY(!QGuiApplication::overrideCursor());
            QVERIFY2(interruption.end(), qPrintable(kind));
        });
        QCOMPARE(form->state().credit, 0.0);
    }
};

QTEST_MAIN(TestTitleFrame)
#include "tst_titleframe.moc"
