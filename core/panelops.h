// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// What the machine needs of its front panel. Timer periods are in
// milliseconds, 0 stops the timer; the can's top edge is in twips.
class PanelOps {
public:
    virtual ~PanelOps() = default;

    virtual void setDisplayText(const QString& text) = 0;
    virtual void setChangeText(const QString& text) = 0;
    virtual float getCanTop() const = 0;
    virtual void setCanTop(float twips) = 0;
    virtual void setDisplayTimer(int periodMs) = 0;
    virtual void setCanTimer(int periodMs) = 0;
};
