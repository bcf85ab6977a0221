// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/a11y/panelaccess.h"

#include "core/currency.h"
#include "core/prices.h"
#include "panel/a11y/accessibility.h"
#include "panel/a11y/coinkeys.h"
#include "panel/art/layout.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <array>

namespace {

// The order a screen reader goes through the panel: what the machine says,
// how to pay, what to buy, what comes out, and the pictures.
constexpr std::array READING_ORDER = {Role::MachineDisplay, Role::Slot,      Role::Coin,
                                      Role::Selection,      Role::MoneyBack, Role::ChangeCaption,
                                      Role::Change,         Role::Can,       Role::Stand};

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

// What a screen reader calls a control: its label, a coin by its value, a
// selection with its price.
QString nameOf(const Control& control) {
    switch (control.role) {
    case Role::Coin:
        return text(control.look.tooltip);
    case Role::Selection:
        return text(control.look.label) + QStringLiteral(", ") +
               formatCurrency(PRICE_TABLE[control.index]);
    default:
        return text(control.look.label);
    }
}

// How a control is used, with the keyboard and a screen reader too.
QString descriptionOf(const Control& control) {
    switch (control.role) {
    case Role::Coin:
        return QStringLiteral("Press %1 to insert, or drag it onto the coin slot")
            .arg(CoinKeys::keyOf(*findCoin(control.source)));
    case Role::Selection:
        return QStringLiteral("Press P to buy, or click it: a mouse button, or the screen "
                              "reader's left click");
    case Role::MoneyBack:
        return QStringLiteral("Pays the whole credit into the change box");
    case Role::Change:
        return QStringLiteral("The change or the money paid back");
    case Role::MachineDisplay:
        return QStringLiteral("The machine's display; keys 1 to 6 insert the coins");
    default:
        return {};
    }
}

QWidget* widgetOf(std::span<const PanelControl> controls, Role role) {
    for (const PanelControl& built : controls) {
        if (built.control->role == role)
            return built.widget;
    }
    return nullptr;
}

// The widgets of `controls` in the order a screen reader reads them; the
// coins in the order of COINS.
QList<QWidget*> readingOrder(std::span<const PanelControl> controls) {
    QList<QWidget*> order;
    for (Role role : READING_ORDER) {
        if (role == Role::Coin) {
            for (const Coin& coin : COINS) {
                for (const PanelControl& built : controls) {
                    if (built.control->role == role && built.control->source == coin.source)
                        order << built.widget;
                }
            }
            continue;
        }
        for (const PanelControl& built : controls) {
            if (built.control->role == role)
                order << built.widget;
        }
    }
    return order;
}

} // namespace

void exposePanel(QWidget* window, std::span<const PanelControl> controls, const QString& reading,
                 const PanelActions& actions) {
    exposeAsFrame(window);
    setReadingOrder(readingOrder(controls));
    new CoinKeys(window, actions.insert);

    for (const auto& [control, widget] : controls) {
        if (control->role == Role::Decoration || control->role == Role::OffWindow) {
            hideFromAssistiveTechnology(widget); // never on the window
            continue;
        }
        if (control->role == Role::ChangeCaption) { // "Take your change:", named by its text
            static_cast<QLabel*>(widget)->setBuddy(widgetOf(controls, Role::Change));
            continue;
        }
        // Worked out when a screen reader first asks, and never changed.
        setAccessibleTexts(
            widget, [panelControl = control] { return nameOf(*panelControl); },
            [panelControl = control] { return descriptionOf(*panelControl); });
        switch (control->role) {
        case Role::Coin: {
            const Coin& coin = *findCoin(control->source);
            offerAction(
                widget, QStringLiteral("Insert"),
                [insert = actions.insert, source = coin.source] { insert(source); },
                CoinKeys::keyOf(coin));
            break;
        }
        case Role::Selection:
            offerPressAction(widget, [buy = actions.buy, index = control->index] { buy(index); });
            break;
        case Role::MoneyBack:
            offerPressAction(widget,
                             [button = widget] { static_cast<QAbstractButton*>(button)->click(); });
            break;
        case Role::Stand:
        case Role::Slot:
            exposeAsPicture(widget);
            break;
        case Role::Can: // out of sight until it has its picture (see tellShowing)
            exposeAsPicture(widget, false);
            break;
        case Role::Change:
            exposeAsTextBox(static_cast<QLineEdit*>(widget));
            break;
        case Role::MachineDisplay:
            // Named now, so that the label's new texts rename nothing.
            widget->setAccessibleName(text(control->look.label));
            exposeAsDisplay(widget, reading);
            break;
        case Role::Decoration:
        case Role::OffWindow:
        case Role::ChangeCaption:
            break;
        }
    }
}
