// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

class QWidget;

// Keeps the top-level `window` at its own size: when the window system puts
// it in the maximised or full-screen state anyway (a Wayland compositor's
// key binding, which a window without a maximise button cannot turn down
// beforehand), the window asks for its normal state back at once.
void keepNormalState(QWidget* window);
