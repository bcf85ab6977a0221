// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/windowsystem.h"

#include <QPixmap>
#include <QScreen>
#include <qpa/qplatformscreen.h>

namespace {

// The Wayland plugin gives a pointer's picture the buffer scale of the
// picture's whole ratio and takes the hot spot in the compositor's logical
// pixels. Those are the toolkit's own scale factor (QT_SCALE_FACTOR) times
// device-independent pixels; the buffer scale is the output's.
class Wayland : public WindowSystem {
public:
    QCursor pointer(const QImage& image, QPointF hotSpot, const QScreen* screen) const override {
        const qreal output = screen && screen->handle() ? screen->handle()->devicePixelRatio() : 1;
        const qreal toolkit = image.devicePixelRatio() / output;
        QPixmap pixmap = QPixmap::fromImage(image);
        pixmap.setDevicePixelRatio(output);
        const QPointF logical = hotSpot * toolkit;
        return QCursor(pixmap, qRound(logical.x()), qRound(logical.y()));
    }

    bool drawsOwnTitleBar() const override { return true; }
};

} // namespace

const WindowSystem& waylandWindowSystem() {
    static const Wayland wayland;
    return wayland;
}
