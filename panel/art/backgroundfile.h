// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#pragma once

#include "panel/art/background.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// The background as the build stores it: a short header, then the pixels
// uncompressed, so that loading it costs no decoding. The header holds the
// size, the device pixel ratio and the selections' places.

QByteArray encodeBackground(const Background& background);

// The background in `data`, whose pixels it shares: `data` must outlive it.
// Nothing when `data` is not such a file.
std::optional<Background> decodeBackground(QByteArrayView data);

// A picture alone, stored the same way, with a stamp of STAMP_BYTES bytes
// that says what it was made from: the header holds its size, its device
// pixel ratio, its format (the background's, or with an alpha channel when
// the picture has one) and the stamp.
inline constexpr int STAMP_BYTES = 20;
struct StampedPicture {
    QImage picture;
    QByteArray stamp;
};
QByteArray encodePicture(const StampedPicture& picture);
// The picture in `data`, whose pixels it shares; nothing when `data` is not one.
std::optional<StampedPicture> decodePicture(QByteArrayView data);
