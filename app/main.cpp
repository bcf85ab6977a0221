// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "desktopsession.h"
#include "panel/chrome/titleframe.h"
#include "panel/platform/platform.h"
#include "panel/window/machinewindow.h"

#include <QApplication>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[]) {
    if (!desktopSessionReachable(argc, argv)) {
        std::fputs(NO_DESKTOP_MESSAGE, stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("vending-machine");
    QGuiApplication::setDesktopFileName("org.orvanel.VendingMachine");
    std::unique_ptr<QWidget> window = std::make_unique<MachineWindow>();
    if (drawsOwnTitleBar())
        window = std::make_unique<TitleFrame>(window.release()); // the frame owns the panel
    window->show();
    return QApplication::exec();
}
