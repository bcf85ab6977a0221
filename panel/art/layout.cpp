// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/art/layout.h"

#include "core/dispense.h"

#include <array>

namespace {

constexpr double CAPTION_POINTS = 9.75;
constexpr double DISPLAY_POINTS = 21.75;
// The cast drops any fraction, as the table holds whole layout units.
constexpr int CAN_TOP = static_cast<int>(CAN_START_TOP); // where each drop starts

// clang-format off
constexpr std::array CONTROLS = std::to_array<Control>({
    {"cmdMoneyBack", -1, Kind::PushButton, Role::MoneyBack, 7178, 960, 915, 615,
     {.font = FontFace::Sans, .pointSize = CAPTION_POINTS, .text = "Money Back",
      .label = "Money Back"}},
    {"txtChange", -1, Kind::TextBox, Role::Change, 4680, 7260, 2235, 615,
     {.ink = CHANGE_RED, .fill = BLACK, .font = FontFace::Mono, .pointSize = DISPLAY_POINTS, .label = "Change"}},
    {"cmdOrder", 0, Kind::PictureButton, Role::Selection, 4680, 1860, 1095, 915, {.image = "label0", .label = "Cola"}},
    {"cmdOrder", 1, Kind::PictureButton, Role::Selection, 5820, 1860, 1095, 915, {.image = "label1", .label = "Lemon"}},
    {"cmdOrder", 2, Kind::PictureButton, Role::Selection, 4680, 2820, 1095, 915, {.image = "label2", .label = "Orange"}},
    {"cmdOrder", 3, Kind::PictureButton, Role::Selection, 5820, 2820, 1095, 915, {.image = "label3", .label = "Grape"}},
    {"cmdOrder", 4, Kind::PictureButton, Role::Selection, 4680, 3780, 1095, 915, {.image = "label4", .label = "Apple"}},
    {"cmdOrder", 5, Kind::PictureButton, Role::Selection, 5820, 3780, 1095, 915, {.image = "label5", .label = "Cherry"}},
    {"cmdOrder", 6, Kind::PictureButton, Role::Selection, 4680, 4740, 1095, 915, {.image = "label6", .label = "Lime"}},
    {"cmdOrder", 7, Kind::PictureButton, Role::Selection, 5820, 4740, 1095, 915, {.image = "label7", .label = "Tonic"}},
    {"cmdOrder", 8, Kind::PictureButton, Role::Selection, 4680, 5700, 1095, 915, {.image = "label8", .label = "Ginger Ale"}},
    {"cmdOrder", 9, Kind::PictureButton, Role::Selection, 5820, 5700, 1095, 915, {.image = "label9", .label = "Berry Max"}},
    {"Line1", -1, Kind::Line, Role::Decoration, 4450, 0, 0, 7980, {.ink = LIGHT_GREY, .penPixels = 1}},
    {"Line2", -1, Kind::Line, Role::Decoration, 4450, 0, 0, 7980, {.ink = BLACK, .penPixels = 3}},
    {"imgIcon", -1, Kind::Picture, Role::OffWindow, 9480, 1560, 990, 990,
     {.image = "coin5c", .stretch = true, .tooltip = "5 cent"}},
    {"Shape2", -1, Kind::Rectangle, Role::Decoration, 780, 6920, 3015, 975, {.ink = BLACK, .penPixels = 3}},
    {"Image1", -1, Kind::Picture, Role::Stand, 120, 120, 4380, 6810, {.image = "stand", .stretch = true, .label = "Drinks stand"}},
    {"imgCan", -1, Kind::Picture, Role::Can, 1200, CAN_TOP, 1785, 945, {.image = "can", .label = "Can"}},
    {"img2d", -1, Kind::Picture, Role::Coin, 7200, 7020, 870, 810, {.image = "coin2d", .stretch = true, .tooltip = "2 dollar"}, DropSource::Coin2d},
    {"img1d", -1, Kind::Picture, Role::Coin, 7118, 5955, 1035, 1035, {.image = "coin1d", .stretch = true, .tooltip = "1 dollar"}, DropSource::Coin1d},
    {"img50c", -1, Kind::Picture, Role::Coin, 6998, 4725, 1275, 1275, {.image = "coin50c", .stretch = true, .tooltip = "50 cent"}, DropSource::Coin50c},
    {"img20c", -1, Kind::Picture, Role::Coin, 7095, 3615, 1080, 1080, {.image = "coin20c", .stretch = true, .tooltip = "20 cent"}, DropSource::Coin20c},
    {"img10c", -1, Kind::Picture, Role::Coin, 7155, 2700, 960, 960, {.image = "coin10c", .stretch = true, .tooltip = "10 cent"}, DropSource::Coin10c},
    {"Label1", -1, Kind::Label, Role::ChangeCaption, 4680, 7020, 2055, 255,
     {.ink = BLACK, .font = FontFace::Sans, .pointSize = CAPTION_POINTS,
      .text = "Take your change:"}},
    {"imgSlot", -1, Kind::Picture, Role::Slot, 5100, 1080, 1455, 375, {.label = "Coin slot"}},
    {"slot", -1, Kind::Rectangle, Role::Decoration, 5220, 1200, 1215, 135,
     {.ink = BLACK, .fill = LIGHT_GREY, .penPixels = 5}},
    {"img5c", -1, Kind::Picture, Role::Coin, 7260, 1860, 810, 810, {.image = "coin5c", .stretch = true, .tooltip = "5 cent"}, DropSource::Coin5c},
    {"lblDisplay", -1, Kind::Label, Role::MachineDisplay, 4560, 120, 3615, 495,
     {.ink = DISPLAY_GREEN, .fill = BLACK, .font = FontFace::Mono,
      .pointSize = DISPLAY_POINTS, .text = "Vending Machin", .label = "Display"}},
    {"Shape1", -1, Kind::Rectangle, Role::Decoration, 780, 6920, 3015, 975, {.fill = GREY}},
});
// clang-format on

} // namespace

// The span views the constant table itself, in table order, so it and pointers to its entries stay
// valid as long as the program runs.
std::span<const Control> panelLayout() {
    return CONTROLS;
}

// The name alone is not enough: ten entries share "cmdOrder" and differ in their index, 0 to 9,
// while a control outside such a group has -1. Gives null when no entry matches both.
const Control* findControl(std::string_view name, int index) {
    for (const Control& control : CONTROLS) {
        if (control.name == name && control.index == index)
            return &control;
    }
    return nullptr;
}

// The first match in table order wins, so a role that several entries hold with the same index,
// such as Decoration or Coin with -1, yields just the first of them. Selections differ by index:
// Role::Selection with 3 is the one labelled "Grape". Null when nothing matches.
const Control* findControl(Role role, int index) {
    for (const Control& control : CONTROLS) {
        if (control.role == role && control.index == index)
            return &control;
    }
    return nullptr;
}

// Coins all have the index -1, so they are told apart by their source instead. The role is checked
// too, because entries that are not coins also carry a source field, which says nothing about
// them.
const Control& coinControl(DropSource source) {
    for (const Control& control : CONTROLS) {
        if (control.role == Role::Coin && control.source == source)
            return control;
    }
    // Reaching this is undefined behaviour, not a null result: a source passed here must have a
    // Coin entry in the table.
    Q_UNREACHABLE();
}

// Converts a control's box from layout units to window pixels, widened where a pen draws beyond
// it, so that the result covers what is painted and not just the nominal box.
QRect pixelRect(const Control& control) {
    const int left = toPixels(control.left);
    const int top = toPixels(control.top);
    const int pen = control.look.penPixels;
    if (control.kind == Kind::Line) {
        // The far end is converted as a point of its own, from the sum, so that it lands on the
        // pixel where that position falls.
        const QPoint end(toPixels(control.left + control.width),
                         toPixels(control.top + control.height));
        // Whole pixels on either side of the middle one: a pen of 3 gives 1, a pen of 1 gives 0.
        const int across = pen / 2;
        // Compared after the conversion, in pixels. A line that is not vertical is widened up and
        // down, as a horizontal one.
        const bool vertical = end.x() == left;
        // A QRect made from two points includes both, so a vertical line starts out 1 pixel wide,
        // and a pen of 3 makes it 1 + 1 + 1 = 3.
        return QRect(QPoint(left, top), end)
            .adjusted(vertical ? -across : 0, vertical ? 0 : -across, vertical ? across : 0,
                      vertical ? 0 : across);
    }
    const QRect box(left, top, toPixels(control.width), toPixels(control.height));
    // The outline is centred on the box's edge, so half the pen falls outside. Integer division
    // rounds towards zero on both sides: a pen of 5 moves each edge out by 2 and makes the box 4
    // pixels wider and higher. Without an ink there is no outline to make room for.
    if (control.kind == Kind::Rectangle && control.look.ink != NO_COLOUR)
        return box.adjusted(-pen / 2, -pen / 2, pen / 2, pen / 2);
    return box;
}

// A negative index means the control is in no group and goes by its bare name, as "lblDisplay";
// otherwise the index follows in brackets, as "cmdOrder(3)".
QString controlName(const Control& control) {
    const auto name = QString::fromLatin1(control.name.data(), control.name.size());
    return control.index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(control.index);
}
