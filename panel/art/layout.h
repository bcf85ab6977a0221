// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#pragma once

#include "core/coins.h"

#include <QRect>
#include <QRgb>
#include <QString>
#include <QtGlobal>

#include <span>
#include <string_view>

// Positions on the panel are in twips; 15 make one device-independent pixel.
inline constexpr int TWIPS_PER_PIXEL = 15;
inline constexpr int CLIENT_WIDTH_TWIPS = 8385;
inline constexpr int CLIENT_HEIGHT_TWIPS = 7995;

constexpr int toPixels(double twips) {
    return qRound(twips / TWIPS_PER_PIXEL);
}

enum class Kind { PushButton, TextBox, PictureButton, Line, Picture, Rectangle, Label };
enum class FontFace { None, Sans, Mono };

// What a control is on the panel, which is what the code asks of it.
enum class Role {
    Decoration,     // drawn in the background and nothing else
    Stand,          // the picture of the drinks stand
    OffWindow,      // lies outside the window and is never seen
    MachineDisplay, // the machine's display
    Slot,           // where coins are dropped
    Coin,           // a coin to drag onto the slot; its `source` says which
    Selection,      // a selection button, by its index
    MoneyBack,      // pays the credit back
    ChangeCaption,  // the caption over the change box
    Change,         // the change box
    Can,            // the can, which moves
};

inline constexpr QRgb NO_COLOUR = 0x00000000; // fully transparent
inline constexpr QRgb BLACK = 0xff000000;
inline constexpr QRgb WHITE = 0xffffffff;
inline constexpr QRgb LIGHT_GREY = 0xffc0c0c0;
inline constexpr QRgb GREY = 0xff808080;
inline constexpr QRgb DISPLAY_GREEN = 0xff00c000;
inline constexpr QRgb CHANGE_RED = 0xffc00000;
inline constexpr QRgb WINDOW_BACKGROUND = WHITE;

// How a control looks; each kind reads only the fields that concern it.
struct Look {
    std::string_view image{}; // artwork name, see artwork.h; empty for none
    bool stretch = false;     // picture scaled to fill its box
    QRgb ink = NO_COLOUR;     // text, line or outline colour
    QRgb fill = NO_COLOUR;    // background or fill colour
    int penPixels = 0;        // line or outline width
    FontFace font = FontFace::None;
    double pointSize = 0;       // at 96 dots per inch
    std::string_view text{};    // caption or initial text
    std::string_view tooltip{}; // for a coin, also what assistive technology calls it
    std::string_view label{};   // what assistive technology calls it
};

struct Control {
    std::string_view name;
    int index; // place in a control group, -1 for a single control
    Kind kind;
    Role role;
    int left, top;     // twips
    int width, height; // twips; for a line, the offset of its end point
    Look look;
    DropSource source = DropSource::OtherPicture; // what dragging it drops
};

// Every control of the window, topmost first.
std::span<const Control> panelLayout();

// The control called `name` (with `index` in a group), or nullptr.
const Control* findControl(std::string_view name, int index = -1);
// The topmost control of `role` (with `index` in a group), or nullptr.
const Control* findControl(Role role, int index = -1);
// The picture of the coin `source`.
const Control& coinControl(DropSource source);

// Where a control lies on the window in pixels. Lines and outlines are drawn
// centred on their edges, so their boxes take in the part outside the edge.
QRect pixelRect(const Control& control);

// The object name of a control's widget: "imgSlot", or "cmdOrder(3)" in a group.
QString controlName(const Control& control);
