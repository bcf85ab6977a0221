// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include "activewindow.h"

#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>

// Takes the pointer away from a shown window the ways a desktop does, and
// gives it back: "popup" opens a menu (which takes the grab and the
// release), "deactivated" activates another window, "blocked" shows an
// application-modal one, "hidden" and "minimised" do that to the window.
// Each step says whether it happened; a test goes on only where it did.
class Interruption {
public:
    static QStringList kinds() {
        return {"popup", "deactivated", "blocked", "hidden", "minimised"};
    }

    Interruption(QWidget& window, const QString& kind) : m_window(window), m_kind(kind) {}

    [[nodiscard]] bool begin() {
        if (!kinds().contains(m_kind))
            return false;
        if (m_kind == "popup") {
            m_menu = std::make_unique<QMenu>();
            m_menu->addAction("Copy");
            m_menu->popup(m_window.mapToGlobal(QPoint(380, 500)));
        } else if (m_kind == "deactivated" || m_kind == "blocked") {
            if (!activate(m_window))
                return false;
            m_other = std::make_unique<QWidget>();
            m_other->resize(100, 100);
            if (m_kind == "blocked")
                m_other->setWindowModality(Qt::ApplicationModal);
            m_other->show();
            return activate(*m_other);
        } else if (m_kind == "hidden") {
            m_window.hide();
        } else if (m_kind == "minimised") {
            m_window.setWindowState(Qt::WindowMinimized);
        }
        return true;
    }

    [[nodiscard]] bool end() {
        m_menu.reset();
        m_other.reset();
        if (m_kind == "minimised")
            m_window.setWindowState(Qt::WindowNoState);
        m_window.show();
        return QTest::qWaitForWindowExposed(&m_window);
    }

private:
    QWidget& m_window;
    QString m_kind;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QWidget> m_other;
};
