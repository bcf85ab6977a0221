// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include "core/coins.h"
#include "core/machinestate.h"
#include "panel/a11y/panelaccess.h"

#include <array>
#include <vector>

class CaptionButton;
class ChangeBox;
class Picture;
class PictureButton;
class QLabel;
class QWidget;
struct Background;

// The window's controls, by what they are.
struct Controls {
    QLabel* display = nullptr;
    ChangeBox* change = nullptr;
    CaptionButton* moneyBack = nullptr;
    std::array<PictureButton*, SELECTION_COUNT> selections{}; // by index
    std::array<QWidget*, COINS.size()> coins{};               // in the order of COINS
    Picture* can = nullptr;
    QWidget* slot = nullptr;
    std::vector<PanelControl> all; // every control with a widget, topmost first
};

// Builds a widget on `window` for every control of the layout that has
// one, named as the layout names it and where the layout puts it, each
// above those below it in the layout. The selections show their pictures
// from `background`. `window` has the font the controls lay out in.
Controls buildControls(QWidget* window, const Background& background);
