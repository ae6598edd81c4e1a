// Times a desktop program's start-up as its user sees it: from starting the
// process to the window manager mapping its first window on the X display.
//   startup_probe <program> [arguments...]
// Prints the milliseconds on stdout, then ends the program (SIGTERM) and
// waits for it; after them, the processor time the program had used by
// then (user and system), which a loaded machine disturbs less. Listens to the root window's
// structure events, so the map is seen the moment the X server makes it, with no polling; menus and
// tooltips (override-redirect windows) do not count. Needs a window manager
// on the display: without one, the program's own map is not reported to
// the root window's listeners. Linux and X11 only (bench/startup.sh).
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct FreeEvent {
    void operator()(xcb_generic_event_t* event) const { std::free(event); }
};
using Event = std::unique_ptr<xcb_generic_event_t, FreeEvent>;

// The next event, or none when nothing came within the time left.
Event nextEvent(xcb_connection_t* connection, Clock::time_point deadline) {
    for (;;) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            return Event(event);
        }
        if (xcb_connection_has_error(connection)) {
            return {};
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return {};
        }
        pollfd socket{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&socket, 1, static_cast<int>(left.count()));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_probe <program> [arguments...]\n");
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int index = 0; index < screenNumber; ++index) {
        xcb_screen_next(&screens);
    }
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so the mask is in force before the program starts.
    if (xcb_generic_error_t* error = xcb_request_check(
            connection, xcb_change_window_attributes_checked(connection, screens.data->root,
                                                             XCB_CW_EVENT_MASK, &mask))) {
        std::free(error);
        std::fprintf(stderr, "startup_probe: cannot watch the root window\n");
        return 1;
    }

    pid_t child = 0;
    const Clock::time_point start = Clock::now();
    if (const int error = posix_spawn(&child, argv[1], nullptr, nullptr, argv + 1, environ)) {
        errno = error;
        std::perror("startup_probe: cannot start the program");
        return 1;
    }

    const Clock::time_point deadline = start + std::chrono::seconds(60);
    bool mapped = false;
    bool ended = false;
    int status = 0;
    Clock::time_point mappedAt;
    while (!mapped && !ended && Clock::now() < deadline) {
        // A short wait at a time, so that a program that ends without a
        // window is noticed.
        const Event event =
            nextEvent(connection, std::min(deadline, Clock::now() + std::chrono::milliseconds(50)));
        if (!event) {
            ended =
                xcb_connection_has_error(connection) || waitpid(child, &status, WNOHANG) == child;
            continue;
        }
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) {
            continue;
        }
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
        if (!map->override_redirect) {
            mappedAt = Clock::now();
            mapped = true;
        }
    }
    rusage usage{};
    if (!ended) {
        // Stopped at once, so that what it used after the map hardly counts.
        kill(child, SIGSTOP);
        kill(child, SIGTERM);
        kill(child, SIGCONT);
        wait4(child, &status, 0, &usage);
    }
    xcb_disconnect(connection);
    if (!mapped) {
        std::fprintf(stderr, "startup_probe: %s mapped no window %s\n", argv[1],
                     ended ? "before it ended" : "within 60 s");
        return 1;
    }
    const auto milliseconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
    };
    std::printf("%.3f %.3f\n", std::chrono::duration<double, std::milli>(mappedAt - start).count(),
                milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime));
    return 0;
}
