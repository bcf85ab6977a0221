// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include "panel/art/layout.h"

class QPainter;

// Paints a line or rectangle of the layout where it lies on the window.
void paintShape(QPainter& painter, const Control& control);
