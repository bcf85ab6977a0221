// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/a11y/panelaccess.h"

#include "panel/a11y/accessibility.h"
#include "panel/art/layout.h"

#include <QLabel>
#include <QWidget>

#include <array>
#include <string_view>

namespace {

// The order a screen reader goes through the panel: what the machine says,
// how to pay, what to buy, what comes out, and the pictures.
constexpr std::array<std::string_view, 14> READING_ORDER = {
    "lblDisplay", "imgSlot",  "img5c",        "img10c", "img20c",    "img50c", "img1d",
    "img2d",      "cmdOrder", "cmdMoneyBack", "Label1", "txtChange", "imgCan", "Image1"};

} // namespace

void exposePanel(QWidget* window, const QString& reading, const PanelActions& actions) {
    exposeAsFrame(window);
    QList<QWidget*> order;
    for (std::string_view name : READING_ORDER) {
        for (const Control& control : panelLayout()) {
            if (control.name == name)
                order << window->findChild<QWidget*>(controlName(control));
        }
    }
    setReadingOrder(order);

    for (const Control& control : panelLayout()) {
        QWidget* widget = window->findChild<QWidget*>(controlName(control));
        if (!widget)
            continue;
        if (control.kind == Kind::Line || control.kind == Kind::Rectangle ||
            control.name == "imgIcon") { // never on the window
            hideFromAssistiveTechnology(widget);
        } else if (const Coin* coin = findCoin(control.name)) {
            offerAction(widget, QStringLiteral("Insert"),
                        [insert = actions.insert, source = coin->source] { insert(source); });
        } else if (control.kind == Kind::PictureButton) {
            offerPressAction(widget, [buy = actions.buy, index = control.index] { buy(index); });
        } else if (control.kind == Kind::Picture) {
            exposeAsPicture(widget);
        } else if (control.name == "lblDisplay") {
            // Named now, and never again: a screen reader hears no rename.
            widget->setAccessibleName(
                QString::fromUtf8(control.look.label.data(), qsizetype(control.look.label.size())));
            exposeAsDisplay(widget, reading);
        } else if (control.name == "Label1") { // "Take your change:"
            static_cast<QLabel*>(widget)->setBuddy(window->findChild<QWidget*>("txtChange"));
        }
    }
}
