// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include "panel/window/machinewindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QTest>
#include <QTimer>
#include <QWidget>

// A shown window, once it has made what follows its first frame, reached
// into the way the user and its timers would. A test goes on only where it
// is `complete`.
struct PanelFixture {
    MachineWindow form;
    bool complete = false; // the window made what follows its first frame

    PanelFixture() {
        form.show();
        complete = QTest::qWaitFor([this] { return form.isComplete(); });
    }

    QWidget* control(const char* name) const { return form.findChild<QWidget*>(name); }
    QTimer* timer(const char* name) const { return form.findChild<QTimer*>(name); }

    // One tick of a timer, as if its period had passed.
    void tick(const char* name, int times = 1) const {
        for (int i = 0; i < times; ++i)
            QMetaObject::invokeMethod(timer(name), "timeout");
    }

    // Presses on `source`, moves through `path` (window coordinates) and lets
    // go at its last point. While the button is down the source gets every
    // mouse event, as under the window system's grab.
    void drag(QWidget* source, const QList<QPoint>& path) const {
        const QPoint start = source->rect().center();
        QTest::mousePress(source, Qt::LeftButton, {}, start);
        for (const QPoint& point : path)
            moveOver(source, point);
        QTest::mouseRelease(source, Qt::LeftButton, {}, source->mapFrom(&form, path.last()));
    }

    void moveOver(QWidget* source, QPoint windowPoint) const {
        QMouseEvent move(QEvent::MouseMove, source->mapFrom(&form, windowPoint),
                         form.mapToGlobal(windowPoint), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(source, &move);
    }

    QString display() const { return static_cast<QLabel*>(control("lblDisplay"))->text(); }
    QString change() const { return static_cast<QLineEdit*>(control("txtChange"))->text(); }

    QPoint centreOf(const char* name) const { return control(name)->geometry().center(); }

    // The picture of a drop written as for parseDrops: "50c" is img50c's,
    // "can" the can's.
    QWidget* picture(const QString& word) const {
        return control(qPrintable(word == u"can" ? QStringLiteral("imgCan") : "img" + word));
    }

    // Drags each of `drops`, written as for parseDrops ("2d 50c"), onto the slot.
    void insert(const QString& drops) const {
        for (const QString& word : drops.split(u' ', Qt::SkipEmptyParts))
            drag(picture(word), {centreOf("imgSlot")});
    }
};
