// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/art/windowbackground.h"

#include "panel/art/backgroundfile.h"

#include <QResource>

#include <map>

namespace {

// Hands out one background per pixel ratio: windowBackground looks in its map, then asks stored,
// which knows only ratios of exactly 1 and 2, and composes the picture if that gives nothing.
std::optional<Background> stored(qreal ratio) {
    const char* file = nullptr;
    if (ratio == 1.0)
        file = ":/background/background.raw";
    else if (ratio == 2.0)
        file = ":/background/background@2x.raw";
    if (!file)
        return std::nullopt;
    const QResource resource(QString::fromLatin1(file));
    // The decoder is given the resource's bytes as they lie, so they must not be compressed.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return std::nullopt;
    return decodeBackground(QByteArrayView(resource.data(), resource.size()));
}

} // namespace

const Background& windowBackground(qreal ratio) {
    // Map entries do not move, so references returned earlier stay valid when another ratio is
    // added.
    static std::map<qreal, Background> made; // kept for the program's life
    auto it = made.find(ratio);
    if (it == made.end()) {
        std::optional<Background> background = stored(ratio);
        it = made.emplace(ratio, background ? *std::move(background) : composeBackground(ratio))
                 .first;
    }
    return it->second;
}
