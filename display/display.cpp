// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "display.h"

#include "characters.h"
#include "machinestate.h"
#include "panelops.h"

void displayTick(MachineState& state, PanelOps& panel) {
    if (state.displayFrozen)
        return;
    if (characterCount(state.marqueeText) > DISPLAY_WIDTH)
        state.marqueeText = rotatedLeft(state.marqueeText);
    panel.setDisplayText(firstCharacters(state.marqueeText, DISPLAY_WIDTH));
}
