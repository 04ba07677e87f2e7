// The full-screen watch alone on a connection of its own, for
// test_x11_fullscreen_watch.py. It makes one window of its own, which the
// watch ignores, and maps it when a line "map-own" comes on stdin; it prints
// "own <id>" and "ready", then one line per answer ("full" / "not-full") as
// the watch calls back, and one per event the watch did not claim as its
// own, until it is ended. "select-root" adds a selection of the owner's own
// on the root window (focus changes, as a pager might), "end-watch" destroys
// the watch and prints "root-mask <mask>": what this connection then selects
// on the root window.
#include <poll.h>
#include <unistd.h>
#include <cstdio>
#include <memory>
#include <string>

#include <X11/Xlib.h>

#include "platform/linux/x11/x11_fullscreen_watch.h"

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("cannot open the display\n", stderr);
        return 1;
    }
    const Window own =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 120, 80, 0, 0, 0);
    XStoreName(display, own, "probe-own");
    std::printf("own %lu\n", own);

    auto watch = std::make_unique<kw::x11::FullScreenWatch>(
        display,
        [](bool full) { std::printf("%s\n", full ? "full" : "not-full"), std::fflush(stdout); },
        [own](Window w) { return w == own; });
    watch->start();
    std::printf("ready\n");
    std::fflush(stdout);

    // The owner's pump: every event queued, then wait for the connection or
    // an order. Orders are read as they come, several at once if need be.
    std::string orders;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            // Until "select-root" the probe selects nothing itself: every
            // event is the watch's.
            if (watch && !watch->handle(event))
                std::printf("not-claimed %d %lu\n", event.type, event.xany.window);
        }
        pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) return 1;
        if (fds[1].revents == 0) continue;
        char piece[256];
        const ssize_t n = read(STDIN_FILENO, piece, sizeof piece);
        if (n <= 0) return 0;  // the test is gone
        orders.append(piece, static_cast<std::size_t>(n));
        for (std::size_t end; (end = orders.find('\n')) != std::string::npos;) {
            const std::string line = orders.substr(0, end);
            orders.erase(0, end + 1);
            const Window root = DefaultRootWindow(display);
            XWindowAttributes attributes{};
            if (line == "map-own") {
                XMapWindow(display, own);
                XFlush(display);
            } else if (line == "select-root") {
                XGetWindowAttributes(display, root, &attributes);
                XSelectInput(display, root, attributes.your_event_mask | FocusChangeMask);
                XFlush(display);
            } else if (line == "end-watch") {
                watch.reset();
                XGetWindowAttributes(display, root, &attributes);
                std::printf("root-mask %ld\n", attributes.your_event_mask);
                std::fflush(stdout);
            }
        }
    }
}
