// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "core/dispense.h"

#include "core/panelops.h"

// Lowers the can from 6000 to 7000 in ten ticks; the eleventh stops the timer.
void canTick(PanelOps& panel) {
    const float top = panel.getCanTop();
    if (top < CAN_REST_TOP)
        panel.setCanTop(top + CAN_STEP);
    else
        panel.setCanTimer(0);
}
