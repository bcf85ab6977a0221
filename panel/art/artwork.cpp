// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/art/artwork.h"

#include <QFile>
#include <QGuiApplication>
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

// The picture in `file`, drawn for `fileRatio`, at `ratio`: decoded straight
// to `size` device-independent pixels when that is given, so that a large
// picture shown small costs only what it shows, else at its own size. Where
// the two ratios differ it is scaled smoothly.
QImage decoded(const QString& file, QSize size, qreal fileRatio, qreal ratio) {
    QImageReader reader(file);
    if (!size.isEmpty())
        reader.setScaledSize(size * ratio);
    QImage image = reader.read();
    if (size.isEmpty() && ratio != fileRatio && !image.isNull())
        image = image.scaled((QSizeF(image.size()) / fileRatio * ratio).toSize(),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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
                return decoded(sharp, shownSize, 2.0, devicePixelRatio);
        }
        return decoded(resource(name, art.suffix), shownSize, 1.0, devicePixelRatio);
    }
    return {};
}

QPixmap artwork(std::string_view name, qreal devicePixelRatio, QSize shownSize) {
    return QPixmap::fromImage(artworkImage(name, devicePixelRatio, shownSize));
}

namespace {

constexpr int LARGEST_POINTER = 64; // device-independent pixels; coin icons are shrunk to this

// The file `name`.`suffix`, or its double-size rendering above a ratio of 1,
// with the ratio it is drawn for.
QPixmap sharpest(std::string_view name, std::string_view suffix, qreal devicePixelRatio) {
    const qreal ratio = devicePixelRatio > 1.0 ? 2.0 : 1.0;
    QPixmap pixmap(resource(ratio > 1.0 ? std::string(name) + "@2x" : std::string(name), suffix));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// `image` at `size` device-independent pixels and `ratio`, scaled smoothly
// when its pixels are not already those.
QImage shownAt(QImage image, QSizeF size, qreal ratio) {
    const QSize device = (size * ratio).toSize();
    if (image.size() != device)
        image = image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace

QPixmap coinIcon(std::string_view name, qreal devicePixelRatio) {
    return sharpest(name, "ico", devicePixelRatio);
}

QImage coinPointerPicture(std::string_view name, qreal devicePixelRatio) {
    const QPixmap icon = sharpest(name, "ico", devicePixelRatio);
    const QSizeF own = icon.deviceIndependentSize();
    const QSizeF shown = own.width() > LARGEST_POINTER || own.height() > LARGEST_POINTER
                             ? own.scaled(LARGEST_POINTER, LARGEST_POINTER, Qt::KeepAspectRatio)
                             : own;
    return shownAt(icon.toImage(), shown, devicePixelRatio);
}

QImage handPicture(Hand hand, qreal devicePixelRatio) {
    const QPixmap picture =
        sharpest(hand == Hand::Pointing ? "hand" : "handno", "cur", devicePixelRatio);
    return shownAt(picture.toImage(), picture.deviceIndependentSize(), devicePixelRatio);
}

QImage appIconPicture() {
    return QImage(resource("coin2d", "ico")); // its first picture, as the window shows it
}

QIcon appIcon() {
    return QIcon(QPixmap::fromImage(appIconPicture())); // QIcon would not read the .ico by name
}
