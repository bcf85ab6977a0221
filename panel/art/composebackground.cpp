// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

// Build step: composes the window's background from the layout and the
// artwork at both pixel ratios, decodes the window's icon, and writes the
// files the program embeds.
// Usage: vending-compose-background OUTPUT_DIR

#include "panel/art/artwork.h"
#include "panel/art/background.h"
#include "panel/art/backgroundfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <cstdio>

namespace {

bool save(const QDir& out, const char* name, const QByteArray& data) {
    QSaveFile file(out.filePath(QString::fromLatin1(name)));
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
        return true;
    std::fprintf(stderr, "vending-compose-background: cannot write %s\n",
                 qPrintable(file.fileName()));
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (const auto& [ratio, name] :
         {std::pair{1.0, "background.raw"}, std::pair{2.0, "background@2x.raw"}}) {
        const Background background = composeBackground(ratio);
        if (background.picture.isNull()) {
            std::fprintf(stderr, "%s: the artwork could not be read\n", argv[0]);
            return 1;
        }
        if (!save(out, name, encodeBackground(background)))
            return 1;
    }
    const QImage icon = appIconPicture();
    if (icon.isNull()) {
        std::fprintf(stderr, "%s: the window's icon could not be read\n", argv[0]);
        return 1;
    }
    return save(out, "window-icon.raw", encodePicture({icon, {}})) ? 0 : 1;
}
