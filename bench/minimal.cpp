// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

// The minimal floor: what a plain Qt Widgets program of the vending
// machine's size costs when written without any care for its start. One
// fixed 559 x 533 window, one 14-point monospace label where the display is
// and a 500 ms timer that gives it a new text on every tick. Unlike
// vending-floor, nothing is looked up before the window is shown: the
// label's face is found when it is first drawn, as in most programs.

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Vending Minimal Floor"));
    window.setFixedSize(559, 533);

    const QString message = QStringLiteral(" The floor ticks twice a second ");
    int first = 0;
    auto* label = new QLabel(message.left(14), &window);
    QFont font(QStringLiteral("monospace"), 14);
    font.setStyleHint(QFont::Monospace);
    label->setFont(font);
    label->setGeometry(304, 8, 241, 33); // where the program's display is

    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, label, [&] {
        first = (first + 1) % message.size();
        label->setText((message.mid(first) + message.left(first)).left(14));
    });
    timer.start(500);

    window.show();
    return QApplication::exec();
}
