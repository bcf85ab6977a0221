// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "desktopsession.h"

#include <cstdlib>
#include <cstring>

namespace {

// A variable that is present but empty counts as unset, so DISPLAY="" alone does not pass for a
// display.
bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

} // namespace

bool desktopSessionReachable(int argc, const char* const argv[]) {
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Only the exact flag counts, in either spelling; the value after it is not looked at
        // here.
        if (std::strcmp(arg, "-platform") == 0 || std::strcmp(arg, "--platform") == 0)
            return true;
    }
    return false;
}
