// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

class QWidget;

// Places the top-level `window`, not yet shown, centred on its screen as
// the user sees it, with the frame the window manager will give it; where
// the screen is too small for that, the title bar and the left edge stay on
// it, and the rest runs off the right and the bottom.
void placeCentred(QWidget* window);
