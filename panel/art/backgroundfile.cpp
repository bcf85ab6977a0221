// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/art/backgroundfile.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr quint32 MAGIC = 0x47424d56; // "VMBG"
constexpr int BYTES_PER_PIXEL = BACKGROUND_LAYOUT.bytesPerPixel;

// magic, width, height, ratio in hundredths, then x, y, width, height of
// each selection's picture: 32-bit little-endian words, then the pixels.
constexpr int HEADER_WORDS = 4 + 4 * SELECTION_COUNT;
constexpr qsizetype HEADER_BYTES = HEADER_WORDS * 4;

} // namespace

QByteArray encodeBackground(const Background& background) {
    const QImage image = background.picture.convertToFormat(BACKGROUND_LAYOUT.format);
    std::array<quint32, HEADER_WORDS> header{MAGIC, quint32(image.width()), quint32(image.height()),
                                             quint32(qRound(image.devicePixelRatio() * 100))};
    for (int i = 0; i < SELECTION_COUNT; ++i) {
        const QRect place = background.selectionPictures[i];
        const std::array<int, 4> words{place.x(), place.y(), place.width(), place.height()};
        for (int k = 0; k < 4; ++k)
            header[4 + 4 * i + k] = quint32(words[k]);
    }
    QByteArray data(HEADER_BYTES, Qt::Uninitialized);
    for (int i = 0; i < HEADER_WORDS; ++i)
        qToLittleEndian(header[i], data.data() + 4 * i);
    const qsizetype row = qsizetype(image.width()) * BYTES_PER_PIXEL;
    for (int y = 0; y < image.height(); ++y)
        data.append(reinterpret_cast<const char*>(image.constScanLine(y)), row);
    return data;
}

std::optional<Background> decodeBackground(QByteArrayView data) {
    if (data.size() < HEADER_BYTES)
        return std::nullopt;
    std::array<quint32, HEADER_WORDS> header{};
    for (int i = 0; i < HEADER_WORDS; ++i)
        header[i] = qFromLittleEndian<quint32>(data.data() + 4 * i);
    const auto width = qsizetype(header[1]);
    const auto height = qsizetype(header[2]);
    if (header[0] != MAGIC || width == 0 || height == 0 ||
        data.size() != HEADER_BYTES + width * height * BYTES_PER_PIXEL)
        return std::nullopt;

    Background background;
    const auto* pixels = reinterpret_cast<const uchar*>(data.data() + HEADER_BYTES);
    background.picture =
        QImage(pixels, int(width), int(height), width * BYTES_PER_PIXEL, BACKGROUND_LAYOUT.format);
    if (reinterpret_cast<quintptr>(pixels) % alignof(quint32) != 0)
        background.picture = background.picture.copy(); // QImage wants aligned rows
    background.picture.setDevicePixelRatio(header[3] / 100.0);
    const QRect whole = background.picture.rect();
    for (int i = 0; i < SELECTION_COUNT; ++i) {
        const quint32* at = &header[4 + 4 * i];
        const QRect rect{int(at[0]), int(at[1]), int(at[2]), int(at[3])};
        if (!whole.contains(rect))
            return std::nullopt;
        background.selectionPictures[i] = rect;
    }
    return background;
}
