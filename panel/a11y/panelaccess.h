// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#pragma once

#include "core/coins.h"

#include <QString>

#include <functional>

class QWidget;

// What a screen reader can do on the panel besides reading it.
struct PanelActions {
    std::function<void(DropSource)> insert; // a coin onto the slot
    std::function<void(int)> buy;           // a whole click on a selection
};

// Makes the controls of `window`, built from the layout, what a screen
// reader needs: the window a frame, decoration out of the tree, coins that
// insert themselves, selections that buy, the display read as a whole
// (`reading` to begin with), the change box labelled, a sensible order.
void exposePanel(QWidget* window, const QString& reading, const PanelActions& actions);
