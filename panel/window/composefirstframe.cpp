// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

// Build step: the window's first frame at one pixel ratio, drawn by the
// window itself off any screen, stamped with the look it was drawn in.
// Usage: vending-compose-first-frame RATIO PICTURE_FILE

#include "panel/art/backgroundfile.h"
#include "panel/window/firstframe.h"
#include "panel/window/machinewindow.h"

#include <QApplication>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>

namespace {

bool save(const char* name, const QByteArray& data) {
    QSaveFile file(QString::fromLocal8Bit(name));
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s RATIO PICTURE_FILE\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", argv[1]);
    QApplication app(argc, argv);
    // Before the window is first shown: the window system has given it
    // neither the focus nor anything else yet.
    MachineWindow window;
    const QImage frame = window.grab().toImage();
    if (frame.devicePixelRatio() != std::atof(argv[1])) {
        std::fprintf(stderr, "%s: drawn at ratio %g\n", argv[0], frame.devicePixelRatio());
        return 1;
    }
    if (!save(argv[2], encodePicture({frame, controlsLook()}))) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
