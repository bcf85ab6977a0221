// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

// The toolkit's floor: the smallest Qt Widgets program that does what the
// vending machine does when nobody uses it. One fixed window of the same size,
// one label where the display is, and a precise 500 ms timer that gives the
// label a new text on every tick. Whatever the program costs above this is
// the program's own.

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Vending Floor"));
    window.setFixedSize(559, 533);

    const QString message = QStringLiteral(" The floor ticks twice a second ");
    int first = 0;
    auto* label = new QLabel(message.left(14), &window);
    label->setGeometry(304, 8, 241, 33); // where the program's display is

    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, label, [&] {
        first = (first + 1) % message.size();
        label->setText((message.mid(first) + message.left(first)).left(14));
    });
    timer.start(500);

    // The label's face is found and loaded before the window is shown, as
    // the program's are: map and first frame compare like with like.
    (void)QFontInfo(label->font()).family();
    window.show();
    return QApplication::exec();
}
