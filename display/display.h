// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

struct MachineState;
class PanelOps;

// One tick of the display timer: scrolls a text longer than the display one
// character to the left and shows its first DISPLAY_WIDTH characters. Does
// nothing while the display is frozen.
void displayTick(MachineState& state, PanelOps& panel);
