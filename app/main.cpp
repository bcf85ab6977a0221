// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "form1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("vending-machine");
    QGuiApplication::setDesktopFileName("vending-machine");
    Form1 window;
    window.show();
    return QApplication::exec();
}
