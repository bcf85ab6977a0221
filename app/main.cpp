// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "desktopsession.h"
#include "form1.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (!desktopSessionReachable(argc, argv)) {
        std::fputs(NO_DESKTOP_MESSAGE, stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("vending-machine");
    QGuiApplication::setDesktopFileName("vending-machine");
    Form1 window;
    window.show();
    return QApplication::exec();
}
