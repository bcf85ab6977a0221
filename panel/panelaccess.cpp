// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/panelaccess.h"

#include "core/currency.h"
#include "core/prices.h"
#include "panel/accessibility.h"
#include "panel/coinkeys.h"
#include "panel/focusring.h"
#include "panel/layout.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <array>
#include <string_view>

namespace {

// The order a screen reader goes through the panel: what the machine says,
// how to pay, what to buy, what comes out, and the pictures.
constexpr std::array<std::string_view, 14> READING_ORDER = {
    "lblDisplay", "imgSlot",  "img5c",        "img10c", "img20c",    "img50c", "img1d",
    "img2d",      "cmdOrder", "cmdMoneyBack", "Label1", "txtChange", "imgCan", "Image1"};

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

// What a screen reader calls a control: its label, a coin by its value, a
// selection with its price.
QString nameOf(const Control& control) {
    if (const Coin* coin = findCoin(control.name))
        return text(coin->tooltip);
    if (control.kind == Kind::PictureButton)
        return text(control.look.label) + QStringLiteral(", ") +
               formatCurrency(PRICE_TABLE[control.index]);
    return text(control.look.label);
}

// How a control is used, with the keyboard and a screen reader too.
QString descriptionOf(const Control& control) {
    if (const Coin* coin = findCoin(control.name))
        return QStringLiteral("Press %1 to insert, or drag it onto the coin slot")
            .arg(CoinKeys::keyOf(*coin));
    switch (control.kind) {
    case Kind::PictureButton:
        return QStringLiteral("Click it to buy: a mouse button, or the screen reader's left click");
    case Kind::PushButton:
        return QStringLiteral("Pays the whole credit into the change box");
    case Kind::TextBox:
        return QStringLiteral("The change or the money paid back");
    case Kind::Label:
        return control.name == "lblDisplay"
                   ? QStringLiteral("The machine's display; keys 1 to 6 insert the coins")
                   : QString();
    default:
        return {};
    }
}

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
    new CoinKeys(window, actions.insert);

    auto* ring = new FocusRing(window);
    for (const Control& control : panelLayout()) {
        QWidget* widget = window->findChild<QWidget*>(controlName(control));
        if (!widget)
            continue;
        if (control.kind == Kind::PushButton || control.kind == Kind::PictureButton)
            ring->add(widget, FocusRing::Place::Outside);
        else if (control.kind == Kind::TextBox) // black inside, the label close above
            ring->add(widget, FocusRing::Place::Inside);
        if (control.kind == Kind::Line || control.kind == Kind::Rectangle ||
            control.name == "imgIcon") { // never on the window
            hideFromAssistiveTechnology(widget);
            continue;
        }
        if (control.name == "Label1") { // "Take your change:", named by its text
            static_cast<QLabel*>(widget)->setBuddy(window->findChild<QWidget*>("txtChange"));
            continue;
        }
        // Worked out when a screen reader first asks, and never changed.
        setAccessibleTexts(
            widget, [&control] { return nameOf(control); },
            [&control] { return descriptionOf(control); });
        if (const Coin* coin = findCoin(control.name)) {
            offerAction(
                widget, QStringLiteral("Insert"),
                [insert = actions.insert, source = coin->source] { insert(source); },
                CoinKeys::keyOf(*coin));
        } else if (control.kind == Kind::PictureButton) {
            offerPressAction(widget, [buy = actions.buy, index = control.index] { buy(index); });
        } else if (control.kind == Kind::PushButton) {
            offerPressAction(widget, [widget] { static_cast<QAbstractButton*>(widget)->click(); });
        } else if (control.kind == Kind::Picture) {
            exposeAsPicture(widget);
        } else if (control.kind == Kind::TextBox) {
            exposeAsTextBox(static_cast<QLineEdit*>(widget));
        } else if (control.name == "lblDisplay") {
            // Named now, so that the label's new texts rename nothing.
            widget->setAccessibleName(text(control.look.label));
            exposeAsDisplay(widget, reading);
        }
    }
}
