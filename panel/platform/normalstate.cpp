// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/platform/normalstate.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

constexpr Qt::WindowStates GROWN = Qt::WindowMaximized | Qt::WindowFullScreen;

class NormalState : public QObject {
public:
    explicit NormalState(QWidget* window) : QObject(window), m_window(window) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Asked for from the next turn of the event loop: the state change
        // is still being delivered, and a Wayland window acknowledges the
        // compositor's configure before it may ask for another state.
        if (watched == m_window && event->type() == QEvent::WindowStateChange &&
            (m_window->windowState() & GROWN))
            QTimer::singleShot(0, m_window, [window = m_window] {
                if (window->windowState() & GROWN)
                    window->setWindowState(window->windowState() & ~GROWN);
            });
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

void keepNormalState(QWidget* window) {
    new NormalState(window);
}
