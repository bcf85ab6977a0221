// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#pragma once

#include "core/coins.h"

#include <QString>

#include <functional>
#include <span>

class QWidget;
struct Control;

// A control of the layout and the widget it was built as.
struct PanelControl {
    const Control* control;
    QWidget* widget;
};

// What a screen reader can do on the panel besides reading it.
struct PanelActions {
    std::function<void(DropSource)> insert; // a coin onto the slot
    std::function<void(int)> buy;           // a whole click on a selection
};

// Makes `window` and its `controls`, built from the layout, what a screen
// reader needs: the window a frame, decoration out of the tree, coins that
// insert themselves (also with the keys 1 to 6), selections that buy, the
// display read as a whole (`reading` to begin with), the change box
// labelled and read whole, a sensible order, names and descriptions that
// never change.
void exposePanel(QWidget* window, std::span<const PanelControl> controls, const QString& reading,
                 const PanelActions& actions);
