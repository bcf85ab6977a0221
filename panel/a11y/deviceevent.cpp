// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/a11y/deviceevent.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDateTime>
#include <QKeyEvent>

#include <algorithm>
#include <array>

namespace {

// The keys the toolkit's bridge names itself; any other key is told by the
// text it types. Without a keypad name a key is named alike on the keypad;
// without a plain name it is named only there.
struct KeyName {
    Qt::Key key;
    const char16_t* plain;
    const char16_t* keypad;
};

constexpr std::array KEY_NAMES{
    KeyName{Qt::Key_Tab, u"Tab", nullptr},
    KeyName{Qt::Key_Backtab, u"Backtab", nullptr},
    KeyName{Qt::Key_Control, u"Control_L", nullptr},
    KeyName{Qt::Key_Left, u"Left", u"KP_Left"},
    KeyName{Qt::Key_Right, u"Right", u"KP_Right"},
    KeyName{Qt::Key_Up, u"Up", u"KP_Up"},
    KeyName{Qt::Key_Down, u"Down", u"KP_Down"},
    KeyName{Qt::Key_Enter, u"Return", nullptr},
    KeyName{Qt::Key_Return, u"Return", nullptr},
    KeyName{Qt::Key_Backspace, u"BackSpace", nullptr},
    KeyName{Qt::Key_Delete, u"Delete", nullptr},
    KeyName{Qt::Key_PageUp, u"Page_Up", u"KP_Page_Up"},
    // Qt 6.4–6.8 (6.8 unverified): the keypad's Page Down is named as its Page Up.
    // Qt 6.4 names the keypad's Page Down as its Page Up; a screen reader
    // has always heard it so from Qt programs.
    KeyName{Qt::Key_PageDown, u"Page_Down", u"KP_Page_Up"},
    KeyName{Qt::Key_Home, u"Home", u"KP_Home"},
    KeyName{Qt::Key_End, u"End", u"KP_End"},
    KeyName{Qt::Key_Clear, nullptr, u"KP_Begin"}, // the keypad's 5
    KeyName{Qt::Key_Escape, u"Escape", nullptr},
    KeyName{Qt::Key_Space, u"space", nullptr},
    KeyName{Qt::Key_CapsLock, u"Caps_Lock", nullptr},
    KeyName{Qt::Key_NumLock, u"Num_Lock", nullptr},
    KeyName{Qt::Key_Insert, u"Insert", nullptr},
};

// AT-SPI's modifier bits (AtspiModifierType) and X11's Caps Lock mask, which
// the toolkit reads from the native modifiers on every platform.
constexpr int SHIFT = 1 << 0;
constexpr int SHIFT_LOCK = 1 << 1;
constexpr int CONTROL = 1 << 2;
constexpr int ALT = 1 << 3;
constexpr int META = 1 << 4;
constexpr quint32 NATIVE_LOCK_MASK = 1 << 1;

QString nameOf(const QKeyEvent& key) {
    const auto* name = std::find_if(KEY_NAMES.begin(), KEY_NAMES.end(),
                                    [&](const KeyName& n) { return n.key == key.key(); });
    if (name == KEY_NAMES.end())
        return key.text();
    const char16_t* text =
        key.modifiers() & Qt::KeypadModifier && name->keypad ? name->keypad : name->plain;
    return text ? QString::fromUtf16(text) : key.text();
}

// `bit` when `modifier` is held, unless the key is that modifier itself.
int bitOf(const QKeyEvent& key, Qt::KeyboardModifier modifier, Qt::Key itself, int bit) {
    return key.modifiers() & modifier && key.key() != itself ? bit : 0;
}

} // namespace

DeviceEvent DeviceEvent::of(const QKeyEvent& key) {
    DeviceEvent event;
    event.type = key.type() == QEvent::KeyPress ? Press : Release;
    event.id = static_cast<int>(key.nativeVirtualKey());
    event.hardwareCode = static_cast<int>(key.nativeScanCode());
    event.timestamp = static_cast<int>(QDateTime::currentMSecsSinceEpoch());
    event.text = nameOf(key);
    event.isText = !event.text.isEmpty();
    event.modifiers = bitOf(key, Qt::ShiftModifier, Qt::Key_Shift, SHIFT) |
                      (key.nativeModifiers() & NATIVE_LOCK_MASK ? SHIFT_LOCK : 0) |
                      bitOf(key, Qt::ControlModifier, Qt::Key_Control, CONTROL) |
                      bitOf(key, Qt::AltModifier, Qt::Key_Alt, ALT) |
                      bitOf(key, Qt::MetaModifier, Qt::Key_Meta, META);
    return event;
}

void DeviceEvent::registerType() {
    qDBusRegisterMetaType<DeviceEvent>();
}

QDBusArgument& operator<<(QDBusArgument& argument, const DeviceEvent& event) {
    argument.beginStructure();
    argument << event.type << event.id << event.hardwareCode << event.modifiers << event.timestamp
             << event.text << event.isText;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DeviceEvent& event) {
    argument.beginStructure();
    argument >> event.type >> event.id >> event.hardwareCode >> event.modifiers >>
        event.timestamp >> event.text >> event.isText;
    argument.endStructure();
    return argument;
}
