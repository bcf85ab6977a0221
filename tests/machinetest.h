// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include "core/machinestate.h"
#include "core/vending.h"
#include "recordingpanel.h"

#include <QObject>

// What the core's tests start each test from: a machine that has just been
// switched on and a panel that records what the machine asks of it.
class MachineTest : public QObject {
    Q_OBJECT

protected:
    MachineState state;
    RecordingPanel panel;

private slots:
    void init() {
        state = MachineState{};
        panel = RecordingPanel{};
        onLoad(state);
    }
};
