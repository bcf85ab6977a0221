// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/art/backgroundfile.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

namespace {

// Stored low byte first, so the file begins with the letters in reading order. The two values
// differ so that neither decoder takes the other's file.
constexpr quint32 BACKGROUND_MAGIC = 0x47424d56; // "VMBG"
constexpr quint32 PICTURE_MAGIC = 0x50504d56;    // "VMPP"
// Holds for ARGB32 as well as for the background's format, so encode and decode use it for both.
constexpr int BYTES_PER_PIXEL = BACKGROUND_LAYOUT.bytesPerPixel;

// magic, width, height, ratio in hundredths, then `extra` words: 32-bit
// little-endian words, then the pixels.
constexpr int PICTURE_WORDS = 4;
// The background's extra words: x, y, width, height of each selection's picture.
constexpr int SELECTION_WORDS = 4 * SELECTION_COUNT;

QByteArray encode(quint32 magic, const QImage& picture, std::span<const quint32> extra,
                  QImage::Format format = BACKGROUND_LAYOUT.format) {
    const QImage image = picture.convertToFormat(format);
    // Whole hundredths keep the ratio an integer: 1.25 is stored as 125, and decode divides by 100
    // again.
    std::vector<quint32> header{magic, quint32(image.width()), quint32(image.height()),
                                quint32(qRound(image.devicePixelRatio() * 100))};
    header.insert(header.end(), extra.begin(), extra.end());
    QByteArray data(qsizetype(header.size()) * 4, Qt::Uninitialized);
    for (std::size_t i = 0; i < header.size(); ++i)
        qToLittleEndian(header[i], data.data() + 4 * i);
    // Row by row at the bare width, so that padding between the image's rows stays out of the
    // file; decode relies on the rows being packed.
    const qsizetype row = qsizetype(image.width()) * BYTES_PER_PIXEL;
    for (int y = 0; y < image.height(); ++y)
        data.append(reinterpret_cast<const char*>(image.constScanLine(y)), row);
    return data;
}

// The picture in `data`, sharing its pixels, and its extra words.
std::optional<QImage> decode(quint32 magic, QByteArrayView data, std::span<quint32> extra,
                             QImage::Format format = BACKGROUND_LAYOUT.format) {
    // Checked before the first word is read, as the reads below don't test the length themselves.
    const qsizetype headerBytes = qsizetype(PICTURE_WORDS + extra.size()) * 4;
    if (data.size() < headerBytes)
        return std::nullopt;
    std::array<quint32, PICTURE_WORDS> header{};
    for (int i = 0; i < PICTURE_WORDS; ++i)
        header[i] = qFromLittleEndian<quint32>(data.data() + 4 * i);
    // Filled before the header is checked, so the caller must ignore `extra` when nothing is
    // returned.
    for (std::size_t i = 0; i < extra.size(); ++i)
        extra[i] = qFromLittleEndian<quint32>(data.data() + 4 * (PICTURE_WORDS + i));
    const auto width = qsizetype(header[1]);
    const auto height = qsizetype(header[2]);
    // The length must match exactly, so a cut-off file and one with bytes left over are both
    // refused. A 10 x 10 background has 4 + 40 header words, 176 bytes, and 400 bytes of pixels:
    // 576 in all.
    if (header[0] != magic || width == 0 || height == 0 ||
        data.size() != headerBytes + width * height * BYTES_PER_PIXEL)
        return std::nullopt;

    const auto* pixels = reinterpret_cast<const uchar*>(data.data() + headerBytes);
    // QImage doesn't own a buffer it is given, which is why `data` has to outlive the picture.
    QImage picture(pixels, int(width), int(height), width * BYTES_PER_PIXEL, format);
    if (reinterpret_cast<quintptr>(pixels) % alignof(quint32) != 0)
        picture = picture.copy(); // QImage wants aligned rows
    picture.setDevicePixelRatio(header[3] / 100.0);
    return picture;
}

} // namespace

QByteArray encodeBackground(const Background& background) {
    std::array<quint32, SELECTION_WORDS> places{};
    for (int i = 0; i < SELECTION_COUNT; ++i) {
        const QRect place = background.selectionPictures[i];
        const std::array<int, 4> words{place.x(), place.y(), place.width(), place.height()};
        // Selection i owns words 4i to 4i + 3, in the order decodeBackground reads them: selection
        // 2 starts at word 8.
        for (int k = 0; k < 4; ++k)
            places[4 * i + k] = quint32(words[k]);
    }
    return encode(BACKGROUND_MAGIC, background.picture, places);
}

std::optional<Background> decodeBackground(QByteArrayView data) {
    std::array<quint32, SELECTION_WORDS> places{};
    std::optional<QImage> picture = decode(BACKGROUND_MAGIC, data, places);
    if (!picture)
        return std::nullopt;
    Background background;
    background.picture = *std::move(picture);
    // In device pixels whatever the ratio, like the selections' places.
    const QRect whole = background.picture.rect();
    for (int i = 0; i < SELECTION_COUNT; ++i) {
        const quint32* at = &places[4 * i];
        const QRect rect{int(at[0]), int(at[1]), int(at[2]), int(at[3])};
        // selectionPicture computes its pixel address from these places without a check of its
        // own, so one place outside the picture refuses the whole file.
        if (!whole.contains(rect))
            return std::nullopt;
        background.selectionPictures[i] = rect;
    }
    return background;
}

QByteArray encodePicture(const StampedPicture& picture) {
    // The format, then the stamp.
    std::array<quint32, 1 + STAMP_BYTES / 4> extra{};
    const QImage::Format format =
        picture.picture.hasAlphaChannel() ? QImage::Format_ARGB32 : BACKGROUND_LAYOUT.format;
    extra[0] = quint32(format);
    // A shorter stamp is filled up with zeros and a longer one is cut, so the stamp read back has
    // STAMP_BYTES bytes and may differ from the one passed in.
    std::memcpy(extra.data() + 1, picture.stamp.constData(),
                std::min<std::size_t>(STAMP_BYTES, picture.stamp.size()));
    return encode(PICTURE_MAGIC, picture.picture, extra, format);
}

std::optional<StampedPicture> decodePicture(QByteArrayView data) {
    std::array<quint32, 1 + STAMP_BYTES / 4> extra{};
    // The format is read ahead because decode needs it to build the image. Data too short to hold
    // it leaves 0, which the test below refuses.
    if (data.size() >= 4 * (PICTURE_WORDS + 1))
        extra[0] = qFromLittleEndian<quint32>(data.data() + 4 * PICTURE_WORDS);
    // Any other number is turned away before it reaches QImage; the two formats let through both
    // have 4 bytes a pixel, as decode's length check assumes.
    const auto format = static_cast<QImage::Format>(extra[0]);
    if (format != BACKGROUND_LAYOUT.format && format != QImage::Format_ARGB32)
        return std::nullopt;
    std::optional<QImage> picture = decode(PICTURE_MAGIC, data, extra, format);
    if (!picture)
        return std::nullopt;
    // The stamp is copied out of the local words, so unlike the picture it doesn't depend on
    // `data`.
    return StampedPicture{*std::move(picture),
                          QByteArray(reinterpret_cast<const char*>(extra.data() + 1), STAMP_BYTES)};
}
