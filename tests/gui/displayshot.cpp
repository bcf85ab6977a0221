// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

// The display of the machine's window showing a credit, drawn by the window
// itself off any screen at a pixel ratio: what the real-window tests compare
// the display on the screen with to read the amount it shows. Writes a PPM
// picture (P6) of the display's box to standard output.
// Usage: vending-display-shot RATIO AMOUNT

#include "core/currency.h"
#include "panel/window/machinewindow.h"

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s RATIO AMOUNT\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", argv[1]);
    QApplication app(argc, argv);
    MachineWindow form;
    form.show();
    if (!QTest::qWaitFor([&form] { return form.isComplete(); })) {
        std::fprintf(stderr, "%s: the window did not finish what follows its first frame\n",
                     argv[0]);
        return 1;
    }
    auto* display = form.findChild<QLabel*>("lblDisplay");
    if (!display) {
        std::fprintf(stderr, "%s: the window has no display\n", argv[0]);
        return 1;
    }
    // What a display tick puts on the label for a credit of that amount.
    display->setText(displayAmount(QByteArray(argv[2]).toDouble()));
    const QImage shot =
        form.grab(display->geometry()).toImage().convertToFormat(QImage::Format_RGB888);
    std::printf("P6\n%d %d\n255\n", shot.width(), shot.height());
    for (int y = 0; y < shot.height(); ++y)
        std::fwrite(shot.constScanLine(y), 3, shot.width(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
