// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include "core/panelops.h"

#include <QString>
#include <QStringList>

// A panel that remembers what it was told, so that getCanTop reads it back,
// and nothing more: light enough for a million events.
class RememberingPanel : public PanelOps {
public:
    QString displayText = QStringLiteral("Vending Machin");
    QString changeText;
    float canTop = 6000.0f;
    int displayTimer = 500;
    int canTimer = 0;

    void setDisplayText(const QString& text) override { displayText = text; }
    void setChangeText(const QString& text) override { changeText = text; }
    float getCanTop() const override { return canTop; }
    void setCanTop(float twips) override { canTop = twips; }
    void setDisplayTimer(int periodMs) override { displayTimer = periodMs; }
    void setCanTimer(int periodMs) override { canTimer = periodMs; }
};

// The same panel, which also records every call in order, as
// "setCanTop 6000" and so on.
class RecordingPanel : public RememberingPanel {
public:
    QStringList calls;

    void setDisplayText(const QString& text) override {
        RememberingPanel::setDisplayText(text);
        calls << QStringLiteral("setDisplayText ") + text;
    }
    void setChangeText(const QString& text) override {
        RememberingPanel::setChangeText(text);
        calls << QStringLiteral("setChangeText ") + text;
    }
    void setCanTop(float twips) override {
        RememberingPanel::setCanTop(twips);
        calls << QStringLiteral("setCanTop %1").arg(twips);
    }
    void setDisplayTimer(int periodMs) override {
        RememberingPanel::setDisplayTimer(periodMs);
        calls << QStringLiteral("setDisplayTimer %1").arg(periodMs);
    }
    void setCanTimer(int periodMs) override {
        RememberingPanel::setCanTimer(periodMs);
        calls << QStringLiteral("setCanTimer %1").arg(periodMs);
    }

    // The calls since the last take, and forgets them.
    QStringList take() { return std::exchange(calls, {}); }
};
