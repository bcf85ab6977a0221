// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/art/artwork.h"

#include <QFile>
#include <QIcon>
#include <QImageReader>

namespace {

struct Art {
    std::string_view name;
    std::string_view suffix;
};

constexpr Art PICTURES[] = {
#include "pictures.inc"
};

QString resource(std::string_view name, std::string_view suffix) {
    return QStringLiteral(":/art/%1.%2")
        .arg(QLatin1StringView(name.data(), name.size()),
             QLatin1StringView(suffix.data(), suffix.size()));
}

} // namespace

namespace {

// The picture in `file`, decoded straight to `size` device pixels when that
// is given, so that a large picture shown small costs only what it shows.
QImage decoded(const QString& file, QSize size, qreal ratio) {
    QImageReader reader(file);
    if (!size.isEmpty())
        reader.setScaledSize(size * ratio);
    QImage image = reader.read();
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace

QImage artworkImage(std::string_view name, qreal devicePixelRatio, QSize shownSize) {
    for (const Art& art : PICTURES) {
        if (art.name != name)
            continue;
        if (devicePixelRatio > 1.0) {
            const QString sharp = resource(std::string(name) + "@2x", art.suffix);
            if (QFile::exists(sharp))
                return decoded(sharp, shownSize, 2.0);
        }
        return decoded(resource(name, art.suffix), shownSize, 1.0);
    }
    return {};
}

QPixmap artwork(std::string_view name, qreal devicePixelRatio, QSize shownSize) {
    return QPixmap::fromImage(artworkImage(name, devicePixelRatio, shownSize));
}

namespace {

// The file `name`.`suffix`, or its double-size rendering above a ratio of 1,
// with the ratio it is drawn for.
QPixmap sharpest(std::string_view name, std::string_view suffix, qreal devicePixelRatio) {
    const qreal ratio = devicePixelRatio > 1.0 ? 2.0 : 1.0;
    QPixmap pixmap(resource(ratio > 1.0 ? std::string(name) + "@2x" : std::string(name), suffix));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

QPixmap coinIcon(std::string_view name, qreal devicePixelRatio) {
    return sharpest(name, "ico", devicePixelRatio);
}

QPixmap handPicture(Hand hand, qreal devicePixelRatio) {
    return sharpest(hand == Hand::Pointing ? "hand" : "handno", "cur", devicePixelRatio);
}

QIcon appIcon() {
    return QIcon(QPixmap(resource("coin2d", "ico"))); // QIcon would not read the .ico by name
}
