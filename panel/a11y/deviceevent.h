// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#pragma once

#include <QMetaType>
#include <QString>

class QDBusArgument;
class QKeyEvent;

// A key as the accessibility registry is told of it (AT-SPI's device event),
// with the very contents and D-Bus type, "(uiiiisb)", that the toolkit's own
// bridge sends, so that a screen reader hears this program's keys as it
// hears any other Qt program's.
struct DeviceEvent {
    enum Type : unsigned { Press = 0, Release = 1 };

    unsigned type = Press;
    int id = 0;           // the key symbol
    int hardwareCode = 0; // the scan code
    int modifiers = 0;    // AT-SPI's modifier bits
    int timestamp = 0;    // milliseconds since the epoch, wrapped
    QString text;         // the key's name, or the text it types
    bool isText = false;

    // `key`, a press or a release, as the toolkit's bridge describes it.
    static DeviceEvent of(const QKeyEvent& key);

    // Makes the type known to D-Bus; before the first message.
    static void registerType();

    friend bool operator==(const DeviceEvent&, const DeviceEvent&) = default;
};

QDBusArgument& operator<<(QDBusArgument& argument, const DeviceEvent& event);
const QDBusArgument& operator>>(const QDBusArgument& argument, DeviceEvent& event);

Q_DECLARE_METATYPE(DeviceEvent)
