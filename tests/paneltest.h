// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include "core/currency.h"
#include "panelfixture.h"

#include <QLocale>
#include <QObject>
#include <QTest>

#include <memory>

// What the window's tests start each test from: a window of its own, shown
// and complete, with amounts written as in the United States.
class PanelTest : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<PanelFixture> panel;

private slots:
    void initTestCase() { setMoneyLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init() {
        panel = std::make_unique<PanelFixture>();
        QVERIFY(panel->complete);
        QVERIFY(QTest::qWaitForWindowExposed(&panel->form));
    }
    void cleanup() { panel.reset(); }
};
