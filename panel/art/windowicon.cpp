// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/art/windowicon.h"

#include "panel/art/artwork.h"
#include "panel/art/backgroundfile.h"

#include <QPixmap>
#include <QResource>

// Makes the icon from the stored raw picture, and falls back to appIcon when the resource is
// absent, compressed or not accepted by decodePicture.
QIcon storedAppIcon() {
    const QResource resource(QStringLiteral(":/icon/window-icon.raw"));
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
        if (const auto stored = decodePicture(QByteArrayView(resource.data(), resource.size())))
            return QIcon(QPixmap::fromImage(stored->picture));
    }
    return appIcon();
}
