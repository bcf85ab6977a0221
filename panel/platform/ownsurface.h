// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <QPoint>

class QWidget;

// Whether `widget`'s top-level window itself lies at `globalPos` on the
// screen, not another program's window stacked above it. Where the window
// system cannot be asked, the window is taken to be there.
bool ownsSurfaceAt(const QWidget* widget, QPoint globalPos);
