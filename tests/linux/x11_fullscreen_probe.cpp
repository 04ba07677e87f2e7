// The full-screen watch alone on a connection of its own, for
// test_x11_fullscreen_watch.py. It makes one window of its own, which the
// watch ignores, and maps it when a line "map-own" comes on stdin; it prints
// "own <id>" and "ready", then one line per answer ("full" / "not-full") as
// the watch calls back, and one per event the watch did not claim as its
// own, until it is ended.
#include <poll.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>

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

    kw::x11::FullScreenWatch watch(
        display,
        [](bool full) { std::printf("%s\n", full ? "full" : "not-full"), std::fflush(stdout); },
        [own](Window w) { return w == own; });
    watch.start();
    std::printf("ready\n");
    std::fflush(stdout);

    // The owner's pump: every event queued, then wait for the connection or
    // an order.
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            // The probe selects nothing itself: every event is the watch's.
            if (!watch.handle(event))
                std::printf("not-claimed %d %lu\n", event.type, event.xany.window);
        }
        pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) return 1;
        if (fds[1].revents != 0) {
            char line[64] = {};
            if (fgets(line, sizeof line, stdin) == nullptr) return 0;  // the test is gone
            if (std::strcmp(line, "map-own\n") == 0) {
                XMapWindow(display, own);
                XFlush(display);
            }
        }
    }
}
