// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

// Build step: writes where the layout puts each control, in pixels, as JSON,
// for the real-window tests to aim at.
// Usage: vending-write-layout OUTPUT_FILE

#include "panel/art/layout.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cstdio>

namespace {

// Collects the panel layout into one JSON object, the window's size and an array of controls, and
// saves it to the file named on the command line. The array keeps the layout's order, so where
// boxes overlap the earlier entry lies on top. The exit status is 0 on success, 1 when the file
// cannot be written and 2 for a wrong argument count.
QString roleName(Role role) {
    switch (role) {
    case Role::Decoration:
        return QStringLiteral("decoration");
    case Role::Stand:
        return QStringLiteral("stand");
    case Role::OffWindow:
        return QStringLiteral("off-window");
    case Role::MachineDisplay:
        return QStringLiteral("display");
    case Role::Slot:
        return QStringLiteral("slot");
    case Role::Coin:
        return QStringLiteral("coin");
    case Role::Selection:
        return QStringLiteral("selection");
    case Role::MoneyBack:
        return QStringLiteral("money-back");
    case Role::ChangeCaption:
        return QStringLiteral("change-caption");
    case Role::Change:
        return QStringLiteral("change");
    case Role::Can:
        return QStringLiteral("can");
    }
    return {};
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FILE\n", argv[0]);
        return 2;
    }
    QJsonArray controls;
    for (const Control& control : panelLayout()) { // topmost first
        const QRect box = pixelRect(control);
        QJsonObject entry{{"name", controlName(control)},
                          {"role", roleName(control.role)},
                          {"x", box.x()},
                          {"y", box.y()},
                          {"width", box.width()},
                          {"height", box.height()}};
        // Index 0 is a valid place in a group; -1, a single control, leaves the key out.
        if (control.index >= 0)
            entry.insert("index", control.index);
        if (control.look.penPixels > 0)
            entry.insert("pen", control.look.penPixels);
        // findCoin gives null for a source that is no coin, so a control with Role::Coin must
        // carry a coin's source.
        if (control.role == Role::Coin)
            entry.insert("value", findCoin(control.source)->value);
        controls.append(entry);
    }
    // 8385 by 7995 twips, at 15 to the pixel, come to 559 by 533.
    const QJsonObject layout{{"width", toPixels(CLIENT_WIDTH_TWIPS)},
                             {"height", toPixels(CLIENT_HEIGHT_TWIPS)},
                             {"controls", controls}};
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    // QSaveFile replaces the target only in commit(), so a failed write leaves an earlier output
    // as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(layout).toJson()) < 0 ||
        !file.commit()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
