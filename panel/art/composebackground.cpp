// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

// Build step: composes the window's background from the layout and the
// artwork at both pixel ratios and writes the files the program embeds.
// Usage: vending-compose-background OUTPUT_DIR

#include "panel/art/background.h"
#include "panel/art/backgroundfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <cstdio>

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
        QSaveFile file(out.filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(encodeBackground(background)) < 0 ||
            !file.commit()) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
