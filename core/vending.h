// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include "core/coins.h"
#include "core/machinestate.h"

class PanelOps;

inline constexpr int DISPLAY_PERIOD_MS = 500;

// Start-up values; touches no panel.
void onLoad(MachineState& state);

// Something was dropped on the slot: a coin adds its value, and the display
// is told the credit either way.
void dropOnSlot(MachineState& state, DropSource source);

// Money Back: pays the whole credit into the change box.
void refund(MachineState& state, PanelOps& panel);

// A selection button went down; sells at once when the credit covers the
// price. `index` is 0..SELECTION_COUNT-1.
void pressSelection(MachineState& state, PanelOps& panel, int index);

// Any selection button came up.
void releaseSelection(MachineState& state, PanelOps& panel);
