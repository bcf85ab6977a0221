// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/window/firstframe.h"

#include "panel/art/backgroundfile.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QPalette>
#include <QResource>
#include <QStyle>

namespace {

QString fileOf(qreal ratio) {
    if (ratio == 1.0)
        return QStringLiteral(":/first-frame/first-frame.raw");
    if (ratio == 2.0)
        return QStringLiteral(":/first-frame/first-frame@2x.raw");
    // Any other ratio, 1.5 for instance, has no stored frame, and the empty name makes
    // storedFirstFrame return a null image.
    return {};
}

} // namespace

QByteArray controlsLook() {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QApplication::style()->name().toUtf8());
    const QPalette palette = QApplication::palette();
    // The order of groups and roles is part of the digest, so the stamp made at build time matches
    // only if both runs walk the same palette in the same order.
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const QRgb colour = palette
                                    .color(static_cast<QPalette::ColorGroup>(group),
                                           static_cast<QPalette::ColorRole>(role))
                                    .rgba();
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(&colour), sizeof colour));
        }
    }
    return hash.result();
}

QImage storedFirstFrame(qreal ratio) {
    const QString file = fileOf(ratio);
    if (file.isEmpty())
        return {};
    const QResource resource(file);
    // The bytes are decoded straight from the resource, so a compressed one cannot be used.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    std::optional<StampedPicture> frame =
        decodePicture(QByteArrayView(resource.data(), resource.size()));
    // The cheap tests come first; the palette is hashed only for a frame that decoded and has the
    // right ratio.
    if (!frame || frame->picture.devicePixelRatio() != ratio || frame->stamp != controlsLook())
        return {};
    return std::move(frame->picture);
}
