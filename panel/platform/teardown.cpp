// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/platform/teardown.h"

#include <chrono>
#include <thread>
#include <unistd.h>

void endWithinTeardownLimit(int status) {
    // A teardown that ends in time ends the process, and this thread with it.
    std::thread([status] {
        std::this_thread::sleep_for(std::chrono::seconds(5));
        _exit(status);
    }).detach();
}
