// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/window/firstframe.h"

#include "panel/art/backgroundfile.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QPalette>
#include <QResource>
#include <QStyle>

QByteArray controlsLook() {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QApplication::style()->name().toUtf8());
    const QPalette palette = QApplication::palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const QRgb colour = palette
                                    .color(static_cast<QPalette::ColorGroup>(group),
                                           static_cast<QPalette::ColorRole>(role))
                                    .rgba();
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(&colour), sizeof colour));
        }
    }
    return hash.result().toHex();
}

QImage storedFirstFrame(qreal ratio) {
    const char* file = nullptr;
    if (ratio == 1.0)
        file = ":/first-frame/first-frame.raw";
    else if (ratio == 2.0)
        file = ":/first-frame/first-frame@2x.raw";
    const QResource look(QStringLiteral(":/first-frame/look"));
    if (!file || !look.isValid() || look.uncompressedData().trimmed() != controlsLook())
        return {};
    const QResource resource(QString::fromLatin1(file));
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    std::optional<QImage> frame = decodePicture(QByteArrayView(resource.data(), resource.size()));
    return frame && frame->devicePixelRatio() == ratio ? *std::move(frame) : QImage();
}
