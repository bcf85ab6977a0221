// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/platform/platform.h"

#include <QGuiApplication>
#include <QLatin1StringView>

#include <dlfcn.h>
#include <unistd.h>

// Built with xcb, the X server is asked which window lies under a point;
// without it, the window is taken to lie there.
#if VM_HAVE_XCB
#include <QGuiApplication>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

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

// The X server shows a pointer's pixels as they are and takes its hot spot
// among them, whatever ratio the picture carries; it counts the screen in
// device pixels, each screen from its own top-left corner at its own ratio.
class X11 : public WindowSystem {
public:
    bool ownsSurfaceAt(const QWindow* window, QPoint globalPos) const override {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!window || !x11 || !x11->connection())
            return true;
        const QPoint native =
            QHighDpi::toNativeGlobalPosition(QPointF(globalPos), window).toPoint();
        return windowAt(x11->connection(), static_cast<xcb_window_t>(window->winId()), native);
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

void sayWhenTheDisplayIsLost() {
    if (QGuiApplication::platformName() != QLatin1StringView("xcb"))
        return;
    if (auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(RTLD_DEFAULT, "XSetIOErrorHandler")))
        set(lostDisplay);
}
