// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

// The display of the machine's window showing a credit, drawn by the window
// itself: what the real-window tests compare the display on the screen with
// to read the amount it shows. Off any screen, or on the platform and at the
// density the environment sets as it sets the program's (QT_QPA_PLATFORM,
// QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS), the window then moved to the
// screen point X, Y when given. Writes a PPM picture (P6) of the display's
// box to standard output.
// Usage: vending-display-shot AMOUNT [X Y]

#include "core/currency.h"
#include "panel/window/machinewindow.h"

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s AMOUNT [X Y]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MachineWindow form;
    form.show();
    if (!QTest::qWaitFor([&form] { return form.isComplete(); })) {
        std::fprintf(stderr, "%s: the window did not finish what follows its first frame\n",
                     argv[0]);
        return 1;
    }
    if (argc == 4) {
        const QPoint at(QByteArray(argv[2]).toInt(), QByteArray(argv[3]).toInt());
        // Moved to a screen of another density, the window has the size it
        // had on the last one until it follows this one's.
        const QSize size = form.size();
        form.move(at);
        if (!QTest::qWaitFor([&form, at, size] {
                return form.screen()->geometry().contains(at) &&
                       form.devicePixelRatio() == form.screen()->devicePixelRatio() &&
                       form.size() == size;
            })) {
            std::fprintf(stderr, "%s: the window did not move to (%d, %d)\n", argv[0], at.x(),
                         at.y());
            return 1;
        }
    }
    auto* display = form.findChild<QLabel*>("lblDisplay");
    if (!display) {
        std::fprintf(stderr, "%s: the window has no display\n", argv[0]);
        return 1;
    }
    // What a display tick puts on the label for a credit of that amount.
    display->setText(displayAmount(QByteArray(argv[1]).toDouble()));
    const QImage shot =
        form.grab(display->geometry()).toImage().convertToFormat(QImage::Format_RGB888);
    if (shot.isNull()) {
        std::fprintf(stderr, "%s: the display drew nothing\n", argv[0]);
        return 1;
    }
    std::printf("P6\n%d %d\n255\n", shot.width(), shot.height());
    for (int y = 0; y < shot.height(); ++y)
        std::fwrite(shot.constScanLine(y), 3, shot.width(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
