// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/platform/windowsystem.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformscreen.h>

#include <wayland-client.h>

#include <cstring>

namespace {

// Whether the compositor offers to draw windows' frames itself (the
// xdg-decoration protocol). The toolkit then asks it to, for a window that
// does not ask for no frame. Asked on the toolkit's own connection, through
// a queue of its own.
bool compositorDrawsFrames() {
    auto* native = qGuiApp->platformNativeInterface();
    auto* display = static_cast<wl_display*>(
        native ? native->nativeResourceForIntegration("wl_display") : nullptr);
    if (!display)
        return false;
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    bool offered = false;
    static const wl_registry_listener listener{
        .global =
            [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
                if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
                    *static_cast<bool*>(data) = true;
            },
        .global_remove = [](void*, wl_registry*, uint32_t) {},
    };
    wl_registry_add_listener(registry, &listener, &offered);
    wl_display_roundtrip_queue(display, queue);
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(wrapper);
    wl_event_queue_destroy(queue);
    return offered;
}

// Qt 6.4–6.8: the Wayland plugin's pointer scale and hot spot rule, below.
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

    bool knowsWindowPlacement() const override { return false; }

    // Qt 6.4–6.8: the toolkit's Wayland frame ignores the window's flags.
    // Qt 6.4 draws a Wayland window's frame itself where the compositor
    // does not, with minimise, maximise and resizing edges whatever the
    // window asks for: there the program draws its own title bar.
    bool drawsOwnTitleBar() const override {
        static const bool own = !compositorDrawsFrames();
        return own;
    }
};

} // namespace

const WindowSystem& waylandWindowSystem() {
    static const Wayland wayland;
    return wayland;
}
