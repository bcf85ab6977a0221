// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/a11y/screenreaderbus.h"

#include "panel/a11y/busprobe.h"

#include <QtGlobal>

#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

bool isSocket(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

bool isExecutable(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// Whether dbus-launch is in `folder`, or in a folder of `path` (a list
// separated by colons, an empty entry being the current folder, as for
// execvp).
bool helperIn(std::string_view folder, std::string_view path) {
    constexpr std::string_view HELPER = "/dbus-launch";
    if (isExecutable(std::string(folder).append(HELPER)))
        return true;
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find(':', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view entry = path.substr(start, end - start);
        if (isExecutable(std::string(entry.empty() ? "." : entry).append(HELPER)))
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

bool sessionBusFindable(std::string_view helperFolder) {
    if (isSet("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    if (isSet("XDG_RUNTIME_DIR") && isSocket(std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus"))
        return true;
    const char* path = std::getenv("PATH");
    return helperIn(helperFolder, path ? path : "/bin:/usr/bin");
}

bool prepareScreenReaderBus(std::string_view helperFolder, std::chrono::milliseconds limit) {
    // Qt 6.4–6.7 (fixed in 6.8): AT-SPI is not turned on for a late screen reader.
    // Qt 6.4 turns its side of AT-SPI on only if accessibility is already on
    // when the accessibility bus is first seen; a screen reader started
    // later turns it on then, unheard, and finds no window. The program
    // joins the bus whenever there is one, so that a screen reader finds it
    // whichever starts first.
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 0);
#endif
    bool leftOut = false;
    if (isSet("AT_SPI_BUS_ADDRESS") &&
        askBus(std::getenv("AT_SPI_BUS_ADDRESS"), limit) == BusAnswer::Silent) {
        unsetenv("AT_SPI_BUS_ADDRESS");
        leftOut = true;
    }
    // The session bus D-Bus takes: the one its variable names, or else the
    // user's bus socket.
    std::string session;
    if (isSet("DBUS_SESSION_BUS_ADDRESS"))
        session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    else if (isSet("XDG_RUNTIME_DIR") &&
             isSocket(std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus"))
        session = std::string("unix:path=") + std::getenv("XDG_RUNTIME_DIR") + "/bus";
    // Unless AT_SPI_BUS_ADDRESS names it, the toolkit asks the session bus
    // where the accessibility bus is and connects to it, waiting as long as
    // it takes: a silent one is asked here first and named as none.
    std::string accessibilityBus;
    const bool named = isSet("AT_SPI_BUS_ADDRESS");
    if (!session.empty()) {
        const BusAnswer answer = askBus(session, limit, named ? nullptr : &accessibilityBus);
        if (answer == BusAnswer::Silent) {
            setenv("DBUS_SESSION_BUS_ADDRESS", NO_SESSION_BUS, 1);
            leftOut = true;
        } else if (!accessibilityBus.empty() &&
                   askBus(accessibilityBus, limit) == BusAnswer::Silent) {
            setenv("AT_SPI_BUS_ADDRESS", NO_SESSION_BUS, 1); // one D-Bus refuses at once
            leftOut = true;
        }
    }
    // libdbus 1.14–1.16: autolaunch forks a helper from a threaded process.
    // The accessibility bus is asked of the session bus unless
    // AT_SPI_BUS_ADDRESS names it.
    if (!isSet("AT_SPI_BUS_ADDRESS") && !sessionBusFindable(helperFolder))
        setenv("DBUS_SESSION_BUS_ADDRESS", NO_SESSION_BUS, 1);
    return leftOut;
}
