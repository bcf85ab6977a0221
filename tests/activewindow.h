// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Makes `window` the active window, as a click on it does on a desktop, and
// waits until it is; false if it never became so. Qt 6.8 asks the window
// system for it (QApplication::setActiveWindow is deprecated there), where
// older Qt sets it at once.
[[nodiscard]] inline bool activate(QWidget& window) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    window.activateWindow();
#else
    QApplication::setActiveWindow(&window);
#endif
    return QTest::qWaitForWindowActive(&window);
}
