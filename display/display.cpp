// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "display/display.h"

#include "core/machinestate.h"
#include "core/panelops.h"
#include "display/characters.h"

// Turns a long text before showing it, so its first frame already starts at the second character;
// 14 characters or fewer stand still.
void displayTick(MachineState& state, PanelOps& panel) {
    if (state.displayFrozen)
        return;
    if (characterCount(state.marqueeText) > DISPLAY_WIDTH)
        state.marqueeText = rotatedLeft(state.marqueeText);
    panel.setDisplayText(firstCharacters(state.marqueeText, DISPLAY_WIDTH));
}
