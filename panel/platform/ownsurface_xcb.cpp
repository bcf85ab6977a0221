// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "panel/platform/platform.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// xcb allocates each reply with malloc and hands it to the caller, so it has to be released with
// free, not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// On X11: walks down from the root through the topmost mapped window at the
// point (a window manager's frame, then what it holds) looking for `own`.
bool x11WindowAt(xcb_connection_t* connection, xcb_window_t own, QPoint nativePos) {
    // The tree of `own` is asked for only to learn the root of its screen, where the walk starts.
    const ReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, own), nullptr));
    if (!tree)
        return true;
    const xcb_window_t root = tree->root;
    xcb_window_t at = root;
    // Each level costs a round trip to the server; a window not met within 16 levels counts as not
    // there.
    for (int depth = 0; depth < 16; ++depth) {
        // The point is given relative to the root on each round, whatever `at` is; the reply's
        // child is the topmost mapped child of `at` holding it.
        const ReplyPtr<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
            connection,
            xcb_translate_coordinates(connection, root, at, static_cast<int16_t>(nativePos.x()),
                                      static_cast<int16_t>(nativePos.y())),
            nullptr));
        if (!place)
            return true;
        if (place->child == own)
            return true;
        // The point lies on `at` itself, with nothing further down to search.
        if (place->child == XCB_WINDOW_NONE)
            return false;
        at = place->child;
    }
    return false;
}

} // namespace

bool ownsSurfaceAt(const QWidget* widget, QPoint globalPos) {
    const QWindow* handle = widget->window()->windowHandle();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!handle || !x11 || !x11->connection())
        return true;
    // At a ratio of 1.5, (101, 50) becomes (151.5, 75), rounded to (152, 75).
    const QPointF native = QPointF(globalPos) * handle->devicePixelRatio();
    return x11WindowAt(x11->connection(), static_cast<xcb_window_t>(handle->winId()),
                       native.toPoint());
}
