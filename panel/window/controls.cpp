// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/window/controls.h"

#include "display/display.h"
#include "panel/art/background.h"
#include "panel/art/layout.h"
#include "panel/widgets/captionbutton.h"
#include "panel/widgets/changebox.h"
#include "panel/widgets/fonts.h"
#include "panel/widgets/picture.h"
#include "panel/widgets/picturebutton.h"
#include "panel/widgets/tiparea.h"

#include <QApplication>
#include <QLabel>

#include <algorithm>

namespace {

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

void setColours(QWidget* widget, QPalette::ColorRole inkRole, QPalette::ColorRole fillRole,
                const Look& look) {
    QPalette palette = widget->palette();
    if (look.ink != NO_COLOUR)
        palette.setColor(inkRole, QColor::fromRgba(look.ink));
    if (look.fill != NO_COLOUR) {
        palette.setColor(fillRole, QColor::fromRgba(look.fill));
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
}

// The widget of `control`, entered in `controls` by its role.
QWidget* build(QWidget* window, const Control& control, const Background& background,
               Controls& controls) {
    const Look& look = control.look;
    switch (control.role) {
    case Role::MoneyBack: {
        auto* button = new CaptionButton(text(look.text), window);
        button->setFont(panelFont(look.font, look.pointSize));
        button->setAutoDefault(true); // Enter clicks it like Space
        return controls.moneyBack = button;
    }
    case Role::Change: {
        // Qt 6.4–6.8 (6.8 unverified): a line edit lays out in the application font.
        // A line edit lays its empty text out once in the application's font
        // before it takes its own. For that moment the application's font is
        // the window's, so that no face is loaded that the window never shows.
        const QFont desktop = QApplication::font();
        QApplication::setFont(window->font());
        auto* box = new ChangeBox(panelFont(look.font, look.pointSize), window);
        QApplication::setFont(desktop);
        setColours(box, QPalette::Text, QPalette::Base, look);
        return controls.change = box;
    }
    case Role::Selection:
        return controls.selections[control.index] =
                   new PictureButton(background.selectionPicture(control.index), window);
    case Role::Can:
        return controls.can = new Picture(coverAbove(control), window);
    case Role::MachineDisplay:
    case Role::ChangeCaption: {
        auto* label = new QLabel(text(look.text), window);
        const QRect box = pixelRect(control);
        label->setFont(look.font == FontFace::Mono
                           ? panelFont(look.font, look.pointSize, DISPLAY_WIDTH, box.width())
                           : panelFont(look.font, look.pointSize));
        label->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
        setColours(label, QPalette::WindowText, QPalette::Window, look);
        if (control.role == Role::MachineDisplay)
            controls.display = label;
        return label;
    }
    case Role::Stand:
    case Role::OffWindow:
    case Role::Slot:
    case Role::Coin:
    case Role::Decoration:
        break;
    }
    // The background shows it; the widget takes the mouse and the pointer.
    auto* area = new TipArea(window);
    area->setToolTip(text(look.tooltip));
    if (control.role == Role::Slot)
        controls.slot = area;
    else if (control.role == Role::Coin)
        controls.coins[findCoin(control.source) - COINS.data()] = area;
    return area;
}

} // namespace

Controls buildControls(QWidget* window, const Background& background) {
    Controls controls;
    // Bottom first, so that each control lies above those built before it.
    const auto layout = panelLayout();
    for (auto it = layout.rbegin(); it != layout.rend(); ++it) {
        if (it->kind == Kind::Line || it->kind == Kind::Rectangle)
            continue; // only in the background
        QWidget* widget = build(window, *it, background, controls);
        widget->setObjectName(controlName(*it));
        widget->setGeometry(pixelRect(*it));
        controls.all.push_back({&*it, widget});
    }
    std::reverse(controls.all.begin(), controls.all.end());
    return controls;
}
