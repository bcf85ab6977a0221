// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

class PanelOps;

// The can's drop into the tray: positions are the can's top edge in twips.
inline constexpr float CAN_START_TOP = 6000.0f; // inside the machine
inline constexpr float CAN_REST_TOP = 7000.0f;  // lying in the tray
inline constexpr float CAN_STEP = 100.0f;
inline constexpr int CAN_PERIOD_MS = 50;

// One step of the drop: moves the can down, or stops its timer once it rests.
void canTick(PanelOps& panel);
