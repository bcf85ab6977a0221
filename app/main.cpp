// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "desktopsession.h"
#include "panel/a11y/keyrelay.h"
#include "panel/a11y/screenreaderbus.h"
#include "panel/chrome/titleframe.h"
#include "panel/platform/normalstate.h"
#include "panel/platform/windowsystem.h"
#include "panel/platform/teardown.h"
#include "panel/widgets/fontconfiguration.h"
#include "panel/window/machinewindow.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>

int main(int argc, char* argv[]) {
    if (!desktopSessionReachable(argc, argv)) {
        std::fputs(NO_DESKTOP_MESSAGE, stderr);
        return 1;
    }
    if (prepareScreenReaderBus())
        std::fputs(SILENT_BUS_MESSAGE, stderr);
    // libxcb 1.15–1.17, any Qt: a write to a closed connection raises SIGPIPE.
    // A write to a display server that went away fails, rather than ending
    // the program by a signal: the toolkit then says the connection broke
    // and the program ends with status 1.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    sayWhenTheDisplayIsLost();
    QApplication::setApplicationName("vending-machine");
    QGuiApplication::setDesktopFileName("org.orvanel.VendingMachine");
    // Qt 6.4–6.8 (6.8 unverified): the toolkit's key relay loses keys.
    // A screen reader sees each key first, in place of the toolkit's relay,
    // which loses keys once one of the screen reader's answers comes late.
    KeyRelay::relayToScreenReaders();
    // The fonts are chosen before the toolkit first lists them: with the
    // controls, after the first frame, unless a title bar of the program's
    // own draws text in it.
    const bool ownTitleBar = WindowSystem::current().drawsOwnTitleBar();
    if (ownTitleBar)
        usePanelFontConfiguration();
    std::unique_ptr<QWidget> window = std::make_unique<MachineWindow>(
        nullptr, ownTitleBar ? std::function<void()>() : [] { usePanelFontConfiguration(); });
    if (ownTitleBar)
        window = std::make_unique<TitleFrame>(window.release()); // the frame owns the panel
    keepNormalState(window.get()); // it cannot be maximised, whatever a compositor's keys do
    window->show();
    const int status = QApplication::exec();
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        endWithinTeardownLimit(status);
    return status;
}
