// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

// Starts a program and tells how long its window took to appear and to show
// its first frame, as seen from the X server:
//
//   vending-firstframe [--timeout SECONDS] [--watch WINDOW] -- PROGRAM [ARGUMENTS...]
//
// prints one line once the window has settled after its first frame, then waits for the
// program to end and ends with it:
//
//   pid=1234 window=0x200007 map_ms=85.31 paint_ms=91.07 complete_ms=91.07 complete=1
//
// Both times run from just before the program is executed. map_ms is when
// the server maps a top-level window whose _NET_WM_PID is the program's;
// paint_ms is when two pixels of that window, near its top-left and
// bottom-right corners, are no longer black. An X server with a black root
// window (Xvfb -br) and no window manager shows a fresh window black until
// its owner draws it, so that is when the first frame has reached the
// screen. complete_ms is when the window first showed what it shows once it
// has settled, 250 ms after that first damage; complete=1 says the first
// damaged frame already did.
//
// With --watch, the program's window is not looked for: the tool watches
// WINDOW, an X window already on the screen (a nested compositor's output,
// say), and the first damage is when any pixel of it first differs from
// what it showed before the program ran; map_ms is then that time too.
//
// The program's own output goes to this tool's standard error, and
// the program is sent SIGTERM should this tool end first.

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

[[noreturn]] void die(const std::string& message) {
    std::fprintf(stderr, "vending-firstframe: %s\n", message.c_str());
    std::exit(1);
}

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::optional<std::uint32_t> windowPid(xcb_connection_t* c, xcb_window_t window,
                                       xcb_atom_t pidAtom) {
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

// The pixel at (x, y) of `window` without its alpha byte, or nullopt when the
// server cannot read it (the window is gone or not viewable).
std::optional<std::uint32_t> pixel(xcb_connection_t* c, xcb_window_t window, int x, int y) {
    Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), 1, 1, ~0u),
        nullptr));
    if (!reply || xcb_get_image_data_length(reply.get()) < 3)
        return std::nullopt;
    std::uint32_t value = 0;
    std::memcpy(&value, xcb_get_image_data(reply.get()),
                std::min<std::size_t>(4, xcb_get_image_data_length(reply.get())));
    return value & 0xffffffu;
}

// A hash (FNV-1a) of the whole window's pixels, or nullopt when the server
// cannot read them.
std::optional<std::uint64_t> windowHash(xcb_connection_t* c, xcb_window_t window, int w, int h) {
    Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, static_cast<std::uint16_t>(w),
                      static_cast<std::uint16_t>(h), ~0u),
        nullptr));
    if (!reply)
        return std::nullopt;
    const std::uint8_t* data = xcb_get_image_data(reply.get());
    std::uint64_t hash = 14695981039346656037ull;
    for (int i = 0, n = xcb_get_image_data_length(reply.get()); i < n; ++i) {
        if (i % 4 == 3)
            continue; // the padding byte of a 24-bit pixel
        hash = (hash ^ data[i]) * 1099511628211ull;
    }
    return hash;
}

constexpr double SETTLE_MS = 250;
constexpr long SAMPLE_PAUSE_NS = 5000000;

} // namespace

int main(int argc, char* argv[]) {
    double timeoutMs = 20000;
    int first = 1;
    xcb_window_t watched = XCB_WINDOW_NONE;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if (arg == "--timeout" && first + 1 < argc)
            timeoutMs = std::atof(argv[++first]) * 1000;
        else if (arg == "--watch" && first + 1 < argc)
            watched = static_cast<xcb_window_t>(std::strtoul(argv[++first], nullptr, 0));
        else
            die("usage: vending-firstframe [--timeout SECONDS] [--watch WINDOW] -- PROGRAM "
                "[ARGUMENTS...]");
    }
    if (first >= argc)
        die("no program given");

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c))
        die("cannot connect to the X server");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t pidAtom = atom(c, "_NET_WM_PID");

    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    // A round trip, so that the server watches the root before the program runs.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    const int xfd = xcb_get_file_descriptor(c);
    fcntl(xfd, F_SETFD, FD_CLOEXEC);

    // What the watched window shows before the program runs.
    int watchedWidth = 0;
    int watchedHeight = 0;
    std::uint64_t before = 0;
    if (watched != XCB_WINDOW_NONE) {
        Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, watched), nullptr));
        if (!geometry)
            die("no such window to watch");
        watchedWidth = geometry->width;
        watchedHeight = geometry->height;
        const auto hash = windowHash(c, watched, watchedWidth, watchedHeight);
        if (!hash)
            die("cannot read the window to watch");
        before = *hash;
    }

    int execPipe[2];
    if (pipe2(execPipe, O_CLOEXEC) != 0)
        die(std::strerror(errno));
    const double start = nowMs();
    const pid_t pid = fork();
    if (pid < 0)
        die(std::strerror(errno));
    if (pid == 0) {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        execvp(argv[first], argv + first);
        const int error = errno;
        [[maybe_unused]] auto written = write(execPipe[1], &error, sizeof error);
        _exit(127);
    }
    close(execPipe[1]);
    int execError = 0;
    if (read(execPipe[0], &execError, sizeof execError) == sizeof execError)
        die(std::string("cannot run ") + argv[first] + ": " + std::strerror(execError));
    close(execPipe[0]);

    auto giveUp = [&](const std::string& why) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        die(why);
    };
    auto checkChild = [&] {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            die(std::string(argv[first]) + " ended before its window was painted");
    };

    xcb_window_t window = XCB_WINDOW_NONE;
    double mapMs = 0;
    double damageMs = 0;
    bool damaged = false;
    if (watched != XCB_WINDOW_NONE) {
        for (;;) {
            const auto hash = windowHash(c, watched, watchedWidth, watchedHeight);
            if (!hash)
                giveUp("the watched window went away");
            if (*hash != before)
                break;
            checkChild();
            if (nowMs() - start > timeoutMs)
                giveUp("the watched window did not change");
            const timespec pause{0, 1000000};
            nanosleep(&pause, nullptr);
        }
        window = watched;
        damageMs = mapMs = nowMs() - start;
        damaged = true;
    }
    while (window == XCB_WINDOW_NONE) {
        std::unique_ptr<xcb_generic_event_t, FreeDeleter> event(xcb_poll_for_event(c));
        if (!event) {
            if (xcb_connection_has_error(c))
                giveUp("lost the X server");
            checkChild();
            const double left = start + timeoutMs - nowMs();
            if (left <= 0)
                giveUp("no window within the time allowed");
            pollfd pfd{xfd, POLLIN, 0};
            poll(&pfd, 1, static_cast<int>(std::min(left, 100.0)) + 1);
            continue;
        }
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
            continue;
        const double when = nowMs();
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
        if (map->override_redirect)
            continue;
        if (windowPid(c, map->window, pidAtom) == static_cast<std::uint32_t>(pid)) {
            window = map->window;
            mapMs = when - start;
        }
    }

    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!geometry)
        giveUp("the window went away");
    const int w = geometry->width;
    const int h = geometry->height;
    while (!damaged) {
        const auto a = pixel(c, window, 2, 2);
        const auto b = pixel(c, window, w - 3, h - 3);
        if (a && b && *a != 0 && *b != 0) {
            damageMs = nowMs() - start;
            damaged = true;
            break;
        }
        checkChild();
        if (nowMs() - start > timeoutMs)
            giveUp("the window stayed black");
        const timespec pause{0, 200000};
        nanosleep(&pause, nullptr);
    }

    // The whole window from the first damage on, every few milliseconds, as
    // hashes, until it has settled: SETTLE_MS after the first damage, before
    // anything on it moves by itself (both programs first change their text
    // 500 ms after they start). The first complete frame is the first one
    // that equals the settled window.
    struct Sample {
        double ms;
        std::uint64_t hash;
    };
    std::vector<Sample> samples;
    for (;;) {
        const double when = nowMs() - start;
        const auto hash = windowHash(c, window, w, h);
        if (!hash)
            giveUp("the window went away");
        samples.push_back({when, *hash});
        if (when >= damageMs + SETTLE_MS)
            break;
        const timespec pause{0, SAMPLE_PAUSE_NS};
        nanosleep(&pause, nullptr);
    }
    const std::uint64_t settled = samples.back().hash;
    double completeMs = samples.back().ms;
    for (const Sample& sample : samples) {
        if (sample.hash == settled) {
            completeMs = sample.ms;
            break;
        }
    }
    xcb_disconnect(c);
    std::printf("pid=%d window=0x%x map_ms=%.2f paint_ms=%.2f complete_ms=%.2f complete=%d\n",
                static_cast<int>(pid), static_cast<unsigned>(window), mapMs, damageMs, completeMs,
                samples.front().hash == settled ? 1 : 0);
    std::fflush(stdout);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGTERM ? 0 : 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
