// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/platform/windowsystem.h"

#include <QGuiApplication>
#include <QLatin1StringView>

#include <dlfcn.h>
#include <unistd.h>

// Built with xcb, the X server is asked which window lies under a point;
// without it, the window is taken to lie there.
#if VM_HAVE_XCB
#include <QImage>
#include <QSysInfo>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// Walks down from the root through the topmost mapped window at the point
// (a window manager's frame, then what it holds) looking for `own`.
bool windowAt(xcb_connection_t* connection, xcb_window_t own, QPoint nativePos) {
    const ReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, own), nullptr));
    if (!tree)
        return true;
    const xcb_window_t root = tree->root;
    xcb_window_t at = root;
    for (int depth = 0; depth < 16; ++depth) {
        const ReplyPtr<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
            connection,
            xcb_translate_coordinates(connection, root, at, static_cast<int16_t>(nativePos.x()),
                                      static_cast<int16_t>(nativePos.y())),
            nullptr));
        if (!place)
            return true;
        if (place->child == own)
            return true;
        if (place->child == XCB_WINDOW_NONE)
            return false;
        at = place->child;
    }
    return false;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Whether the window manager running now lists `atom` among what it does.
bool managerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t atom) {
    const xcb_atom_t supported = atomNamed(connection, "_NET_SUPPORTED");
    if (supported == XCB_ATOM_NONE || atom == XCB_ATOM_NONE)
        return false;
    const ReplyPtr<xcb_get_property_reply_t> list(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!list || list->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list.get()));
    const int count = xcb_get_property_value_length(list.get()) / 4;
    return std::find(atoms, atoms + count, atom) != atoms + count;
}

// _NET_FRAME_EXTENTS of `window` (left, right, top, bottom), once it is set.
std::optional<std::array<uint32_t, 4>> frameExtents(xcb_connection_t* connection,
                                                    xcb_window_t window, xcb_atom_t extents) {
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    std::array<uint32_t, 4> sides{};
    std::memcpy(sides.data(), xcb_get_property_value(reply.get()), sizeof sides);
    return sides;
}

// The X server's pixel layout for a window of `depth` when it is the one
// QImage::Format_RGB32 has on this machine: 32 bits a pixel, least
// significant byte first.
bool takesImagePixels(xcb_connection_t* connection, uint8_t depth) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST ||
        QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        return false;
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem;
         xcb_format_next(&format))
        if (format.data->depth == depth)
            return format.data->bits_per_pixel == 32;
    return false;
}

// The X server shows a pointer's pixels as they are and takes its hot spot
// among them, whatever ratio the picture carries; it counts the screen in
// device pixels, each screen from its own top-left corner at its own ratio.
class X11 : public WindowSystem {
public:
    bool ownsSurfaceAt(const QWindow* window, QPoint globalPos) const override {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!window || !x11 || !x11->connection())
            return true;
        // Qt 6.4–6.8: native positions come only from a private header.
        const QPoint native =
            QHighDpi::toNativeGlobalPosition(QPointF(globalPos), window).toPoint();
        return windowAt(x11->connection(), static_cast<xcb_window_t>(window->winId()), native);
    }

    // Qt 6.4–6.8: the toolkit knows the frame only once the window is shown.
    // A window manager that supports it answers _NET_REQUEST_FRAME_EXTENTS
    // for a window not yet mapped by setting the window's _NET_FRAME_EXTENTS
    // to the frame it would give it. The answer takes one round trip through
    // the window manager, a millisecond or two; one that never comes costs at
    // most the wait below, which a window manager on a busy machine needs.
    QMargins frameBeforeShown(QWidget* window) const override {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (!connection || !window->isWindow() || window->isVisible())
            return {};
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const xcb_atom_t request = atomNamed(connection, "_NET_REQUEST_FRAME_EXTENTS");
        const xcb_atom_t extents = atomNamed(connection, "_NET_FRAME_EXTENTS");
        if (extents == XCB_ATOM_NONE || !managerSupports(connection, root, request))
            return {};
        const auto own = static_cast<xcb_window_t>(window->winId()); // made now, not mapped
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = own;
        message.type = request;
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
        using namespace std::chrono;
        const auto deadline = steady_clock::now() + milliseconds(500);
        std::optional<std::array<uint32_t, 4>> sides;
        while (!(sides = frameExtents(connection, own, extents)) && steady_clock::now() < deadline)
            QThread::usleep(200);
        if (!sides)
            return {};
        const qreal ratio = window->windowHandle() ? window->windowHandle()->devicePixelRatio() : 1;
        const auto logical = [ratio](uint32_t side) { return qRound(side / ratio); };
        return {logical((*sides)[0]), logical((*sides)[2]), logical((*sides)[1]),
                logical((*sides)[3])};
    }

    // The picture becomes the window's background pixmap, which the X server
    // paints itself wherever the window is mapped or uncovered, before the
    // program is told. The toolkit makes its windows with none, so that until
    // its first paint a window shows what lay beneath it, or a window
    // manager's black frame.
    void showUntilPainted(QWidget* window, const QImage& picture) const override {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (!connection || !window->isWindow())
            return;
        const auto own = static_cast<xcb_window_t>(window->winId());
        uint32_t background = XCB_BACK_PIXMAP_NONE;
        if (!picture.isNull()) {
            const ReplyPtr<xcb_get_geometry_reply_t> geometry(
                xcb_get_geometry_reply(connection, xcb_get_geometry(connection, own), nullptr));
            if (!geometry || (geometry->depth != 24 && geometry->depth != 32) ||
                !takesImagePixels(connection, geometry->depth))
                return;
            const QImage pixels = picture.convertToFormat(
                geometry->depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
            background = xcb_generate_id(connection);
            xcb_create_pixmap(connection, geometry->depth, background, own,
                              uint16_t(pixels.width()), uint16_t(pixels.height()));
            const xcb_gcontext_t context = xcb_generate_id(connection);
            xcb_create_gc(connection, context, background, 0, nullptr);
            // As many rows a request as the server takes (its length counts
            // 4-byte units, 6 of them the request's own).
            const uint64_t room = (uint64_t(xcb_get_maximum_request_length(connection)) - 6) * 4;
            const int rows = int(std::max<uint64_t>(1, room / uint64_t(pixels.bytesPerLine())));
            for (int y = 0; y < pixels.height(); y += rows) {
                const int count = std::min(rows, pixels.height() - y);
                xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, background, context,
                              uint16_t(pixels.width()), uint16_t(count), 0, int16_t(y), 0,
                              geometry->depth, uint32_t(count * pixels.bytesPerLine()),
                              pixels.constScanLine(y));
            }
            xcb_free_gc(connection, context);
        }
        xcb_change_window_attributes(connection, own, XCB_CW_BACK_PIXMAP, &background);
        if (background != XCB_BACK_PIXMAP_NONE)
            xcb_free_pixmap(connection, background); // the window holds it now
        xcb_flush(connection);
    }
};

} // namespace

#else
using X11 = WindowSystem;
#endif

const WindowSystem& x11WindowSystem() {
    static const X11 x11;
    return x11;
}

namespace {

// Xlib's handler for a lost connection, as Xlib declares it (its Display
// left opaque): found in the process at run time, since Xlib is there only
// where the toolkit's X11 platform, or GTK, brought it.
using IOErrorHandler = int (*)(void* display);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler handler);

[[noreturn]] int lostDisplay(void*) {
    static constexpr char MESSAGE[] =
        "vending-machine: the X11 connection broke: the X server went away\n";
    // Xlib's handlers run with the connection broken: nothing but a write
    // and an end that runs no clean-up of the toolkits', which would use it.
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, MESSAGE, sizeof MESSAGE - 1);
    _exit(1);
}

} // namespace

// GTK 3 under Qt's gtk3 theme, Qt 6.4–6.8: GTK's handler ends the program silently.
void sayWhenTheDisplayIsLost() {
    if (QGuiApplication::platformName() != QLatin1StringView("xcb"))
        return;
    if (auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(RTLD_DEFAULT, "XSetIOErrorHandler")))
        set(lostDisplay);
}
