// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/a11y/panelaccess.h"

#include "core/currency.h"
#include "core/prices.h"
#include "panel/a11y/accessibility.h"
#include "panel/art/layout.h"

#include <QLabel>
#include <QWidget>

#include <array>

namespace {

// The order a screen reader goes through the panel: what the machine says,
// how to pay, what to buy, what comes out, and the pictures.
constexpr std::array READING_ORDER = {Role::Display,   Role::Slot,      Role::Coin,
                                      Role::Selection, Role::MoneyBack, Role::ChangeCaption,
                                      Role::Change,    Role::Can,       Role::Stand};

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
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

    for (const auto& [control, widget] : controls) {
        switch (control->role) {
        case Role::Decoration:
        case Role::OffWindow: // never on the window
            hideFromAssistiveTechnology(widget);
            break;
        case Role::Coin:
            offerAction(widget, QStringLiteral("Insert"),
                        [insert = actions.insert, source = control->source] { insert(source); });
            break;
        case Role::Selection:
            offerPressAction(widget, [buy = actions.buy, index = control->index] { buy(index); });
            break;
        case Role::Stand:
        case Role::Can:
        case Role::Slot:
            exposeAsPicture(widget);
            break;
        case Role::Display:
            // Named now, and never again: a screen reader hears no rename.
            widget->setAccessibleName(text(control->look.label));
            exposeAsDisplay(widget, reading);
            break;
        case Role::ChangeCaption: // "Take your change:"
            static_cast<QLabel*>(widget)->setBuddy(widgetOf(controls, Role::Change));
            break;
        case Role::MoneyBack:
        case Role::Change:
            break;
        }
    }
}

void describePanel(std::span<const PanelControl> controls) {
    for (const auto& [control, widget] : controls) {
        QString name = text(control->look.label);
        QString description;
        switch (control->role) {
        case Role::Selection:
            name += QStringLiteral(", ") + formatCurrency(PRICE_TABLE[control->index]);
            description =
                QStringLiteral("Hold a mouse button down on it, or use its Press action, to buy");
            break;
        case Role::MoneyBack:
            description = QStringLiteral("Pays the whole credit into the change box");
            break;
        case Role::Change:
            description = QStringLiteral("The change or the money paid back");
            break;
        case Role::Display:
            description = QStringLiteral("The machine's display");
            break;
        case Role::Coin:
            name = text(control->look.tooltip);
            description =
                QStringLiteral("Drag it onto the coin slot, or use its Insert action, to pay");
            break;
        case Role::Decoration:
        case Role::Stand:
        case Role::OffWindow:
        case Role::Slot:
        case Role::ChangeCaption:
        case Role::Can:
            break;
        }
        if (!name.isEmpty() && name != widget->accessibleName()) // no rename for a screen reader
            widget->setAccessibleName(name);
        widget->setAccessibleDescription(description);
    }
}
