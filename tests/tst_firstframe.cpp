// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/window/firstframe.h"
#include "panel/window/machinewindow.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

// The window as the program makes it, with the first frame the build drew.
class TestFirstFrame : public QObject {
    Q_OBJECT

private slots:
    // The window paints the stored picture before it has a control, and
    // shows the same pixels once its controls draw themselves: nothing on
    // the screen changes when they come. Runs at the density of the test's
    // screen.
    void theFirstFrameIsTheWindowItsControlsDraw() {
        const QImage stored = storedFirstFrame(qApp->devicePixelRatio());
        QVERIFY2(!stored.isNull(), "the program holds no first frame for this density");
        MachineWindow form;
        QVERIFY(!form.findChild<QLabel*>("lblDisplay"));
        const QImage first = form.grab().toImage();
        QVERIFY(QTest::qWaitFor([&form] { return form.isComplete(); }));
        QVERIFY(form.findChild<QLabel*>("lblDisplay"));
        const QImage settled = form.grab().toImage();
        QCOMPARE(first.convertToFormat(QImage::Format_RGB32),
                 stored.convertToFormat(QImage::Format_RGB32));
        QCOMPARE(settled.convertToFormat(QImage::Format_RGB32),
                 stored.convertToFormat(QImage::Format_RGB32));
    }
};

QTEST_MAIN(TestFirstFrame)
#include "tst_firstframe.moc"
