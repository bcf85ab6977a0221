// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include "core/panelops.h"

#include <QString>
#include <QStringList>

// A panel that records every call in order, as "setCanTop 6000" and so on,
// and remembers what it was told so that getCanTop reads it back.
class RecordingPanel : public PanelOps {
public:
    QStringList calls;
    QString displayText = QStringLiteral("Vending Machin");
    QString changeText;
    float canTop = 6000.0f;
    int displayTimer = 500;
    int canTimer = 0;

    void setDisplayText(const QString& text) override {
        displayText = text;
        calls << QStringLiteral("setDisplayText ") + text;
    }
    void setChangeText(const QString& text) override {
        changeText = text;
        calls << QStringLiteral("setChangeText ") + text;
    }
    float getCanTop() const override { return canTop; }
    void setCanTop(float twips) override {
        canTop = twips;
        calls << QStringLiteral("setCanTop %1").arg(twips);
    }
    void setDisplayTimer(int periodMs) override {
        displayTimer = periodMs;
        calls << QStringLiteral("setDisplayTimer %1").arg(periodMs);
    }
    void setCanTimer(int periodMs) override {
        canTimer = periodMs;
        calls << QStringLiteral("setCanTimer %1").arg(periodMs);
    }

    // The calls since the last take, and forgets them.
    QStringList take() { return std::exchange(calls, {}); }
};
