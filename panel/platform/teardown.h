// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

// Called when the event loop has ended with `status`, before the toolkit is
// torn down: the process ends with `status` no later than five seconds from
// now, however the teardown goes. Qt 6.4's Wayland client can wait for ever
// there, for its event thread, which waits in the Wayland library for a read
// that never comes (seen on a busy machine, about one close in thirty).
void endWithinTeardownLimit(int status);
