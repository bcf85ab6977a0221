// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/platform/placement.h"

#include "panel/platform/windowsystem.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

void placeCentred(QWidget* window) {
    const QScreen* on = window->screen();
    if (!on)
        return;
    const QRect room = on->availableGeometry();
    const QMargins frame = WindowSystem::current().frameBeforeShown(window);
    QRect placed(QPoint(), window->frameGeometry().size().grownBy(frame));
    placed.moveCenter(room.center());
    const QPoint at(qMax(placed.left(), room.left()), qMax(placed.top(), room.top()));
    if (frame.isNull())
        window->move(at); // the frame's corner, where the window manager puts it
    else                  // the window itself, inside the frame it was told of
        window->windowHandle()->setPosition(at + QPoint(frame.left(), frame.top()));
}
