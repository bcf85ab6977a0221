// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/a11y/coinkeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

CoinKeys::CoinKeys(QWidget* window, std::function<void(DropSource)> insert, KeyStrokes::Clock clock)
    : QObject(window), m_window(window), m_insert(std::move(insert)), m_strokes(std::move(clock)) {
    // Before any widget: the focused one may take digits for itself.
    QCoreApplication::instance()->installEventFilter(this);
}

QString CoinKeys::keyOf(const Coin& coin) {
    return QString::number(&coin - COINS.data() + 1);
}

bool CoinKeys::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    if ((!press && event->type() != QEvent::KeyRelease) || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != m_window->window())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const int index = key->key() - Qt::Key_1;
    if (index < 0 || index >= static_cast<int>(COINS.size()))
        return false;
    if (!press) { // seen once for each widget it goes up to; the first lets go
        m_strokes.release(*key);
        return false;
    }
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (m_strokes.press(*key))
        m_insert(COINS[static_cast<std::size_t>(index)].source);
    return true;
}
