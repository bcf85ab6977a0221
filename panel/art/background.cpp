// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/art/background.h"

#include "panel/art/artwork.h"
#include "panel/art/shape.h"

#include <QPainter>

namespace {

// False when the picture could not be read.
bool paintPicture(QPainter& painter, const Control& control, qreal ratio) {
    const QImage image = backgroundPicture(control, ratio);
    if (image.isNull())
        return false;
    // The image carries its ratio, so it lands at its device-independent size in the painter's
    // window coordinates.
    painter.drawImage(pixelRect(control).topLeft(), image);
    return true;
}

} // namespace

QImage backgroundPicture(const Control& control, qreal ratio) {
    const QRect box = pixelRect(control);
    const QSize shown = control.look.stretch ? box.size() : QSize();
    QImage image = artworkImage(control.look.image, ratio, shown);
    // A stretched picture must fill the box's device pixels exactly, so it is scaled again if
    // decoding gave another size. A null image passes through untouched, as the callers' sign of
    // failure.
    if (!image.isNull() && control.look.stretch && image.size() != box.size() * ratio) {
        image = image.scaled(box.size() * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        image.setDevicePixelRatio(ratio);
    }
    return image;
}

// Copies no pixels: the view starts at the cell's first pixel (a left edge of 10 is 40 bytes into
// the row) and steps by the whole picture's row length. It doesn't own those pixels, so they must
// outlive it. `index` isn't checked.
QImage Background::selectionPicture(int index) const {
    const QRect cell = selectionPictures[index];
    QImage view(picture.constScanLine(cell.top()) + cell.left() * BACKGROUND_LAYOUT.bytesPerPixel,
                cell.width(), cell.height(), picture.bytesPerLine(), picture.format());
    view.setDevicePixelRatio(picture.devicePixelRatio());
    return view;
}

bool drawnInBackground(const Control& control) {
    switch (control.kind) {
    case Kind::Line:
    case Kind::Rectangle:
        return true;
    case Kind::Picture:
        return !control.look.image.empty() && control.role != Role::Can;
    case Kind::PushButton:
    case Kind::TextBox:
    case Kind::PictureButton:
    case Kind::Label:
        break;
    }
    return false;
}

QRegion coverOf(const Control& control) {
    if (!drawnInBackground(control))
        return {};
    const QRect box = pixelRect(control);
    const Look& look = control.look;
    // An unfilled rectangle hides just its frame: with a pen of 2, a box of 100 x 50 leaves a hole
    // of 96 x 46. A pen of 0 covers nothing.
    if (control.kind == Kind::Rectangle && look.fill == NO_COLOUR) {
        const int pen = look.penPixels;
        return QRegion(box) - QRegion(box.adjusted(pen, pen, -pen, -pen));
    }
    return box;
}

QRegion coverAbove(const Control& control) {
    QRegion cover;
    for (const Control& above : panelLayout()) { // topmost first
        // The search is by address, so `control` must be the layout's own element; a copy would
        // match nothing and gather the covers of the whole layout.
        if (&above == &control)
            break;
        cover += coverOf(above);
    }
    return cover;
}

// The selections are loaded first because the largest of them sets the cell size, and with it the
// size of the picture. One unreadable picture gives up the whole background, and the result then
// has a null picture.
Background composeBackground(qreal ratio) {
    const QSize window(toPixels(CLIENT_WIDTH_TWIPS), toPixels(CLIENT_HEIGHT_TWIPS));
    std::array<QImage, SELECTION_COUNT> selections;
    QSize cell;
    for (const Control& control : panelLayout()) {
        if (control.kind != Kind::PictureButton)
            continue;
        // Placed in device pixels, below the window's part.
        selections[control.index] = artworkImage(control.look.image, ratio);
        if (selections[control.index].isNull())
            return {};
        selections[control.index].setDevicePixelRatio(1.0);
        cell = cell.expandedTo(selections[control.index].size());
    }

    Background background;
    const int columns = BACKGROUND_LAYOUT.selectionColumns;
    // Rounded up, so that a last row that isn't full still gets its space: 10 selections in 5
    // columns take 2 rows, 11 would take 3.
    const int rows = (SELECTION_COUNT + columns - 1) / columns;
    // Rounding up keeps the cells clear of a window row that is partly used: a height of 301 at
    // 1.5 is 451.5, so they start at row 452.
    const int windowHeight = qCeil(window.height() * ratio);
    background.picture = QImage(qMax(qCeil(window.width() * ratio), cell.width() * columns),
                                windowHeight + cell.height() * rows, BACKGROUND_LAYOUT.format);
    background.picture.fill(QColor::fromRgba(WINDOW_BACKGROUND));
    {
        QPainter painter(&background.picture);
        for (int i = 0; i < SELECTION_COUNT; ++i) {
            const QPoint at(cell.width() * (i % columns),
                            windowHeight + cell.height() * (i / columns));
            background.selectionPictures[i] = QRect(at, selections[i].size());
            painter.drawImage(at, selections[i]);
        }
    }
    // Set between the two painters: the cells above were placed in device pixels, while the
    // painter below takes window coordinates and scales them by this ratio.
    background.picture.setDevicePixelRatio(ratio);

    // Bottom first, so that each part lies above those drawn before it.
    bool read = true;
    {
        QPainter painter(&background.picture);
        const auto controls = panelLayout();
        for (auto it = controls.rbegin(); read && it != controls.rend(); ++it) {
            if (!drawnInBackground(*it))
                continue;
            if (it->kind == Kind::Picture)
                read = paintPicture(painter, *it, ratio);
            else
                paintShape(painter, *it);
        }
    }
    return read ? background : Background{};
}
