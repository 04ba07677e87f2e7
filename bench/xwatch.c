/* Watches the fish window as the X server sees it, for the benchmarks.
 *
 *   xwatch map NAME            waits for a window named NAME to be mapped and
 *                              prints the CLOCK_MONOTONIC time in seconds
 *   xwatch moves NAME SECONDS  prints "t x y" (CLOCK_MONOTONIC seconds) for
 *                              every move of the window named NAME
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

static int named(Display* d, Window w, const char* name) {
    char* got = NULL;
    int same = XFetchName(d, w, &got) && got && strcmp(got, name) == 0;
    if (got) XFree(got);
    return same;
}

static Window find(Display* d, Window top, const char* name) {
    Window root, parent, *kids = NULL, found = 0;
    unsigned n = 0;
    if (named(d, top, name)) return top;
    if (!XQueryTree(d, top, &root, &parent, &kids, &n)) return 0;
    for (unsigned i = 0; i < n && !found; ++i) found = find(d, kids[i], name);
    if (kids) XFree(kids);
    return found;
}

static int wait_event(Display* d, double deadline) {
    while (!XPending(d)) {
        double left = deadline - now();
        if (left <= 0) return 0;
        struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, (int)(left * 1000) + 1);
    }
    return 1;
}

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    Display* d = XOpenDisplay(NULL);
    if (!d) return 3;
    Window root = DefaultRootWindow(d);
    const char* name = argv[2];

    if (strcmp(argv[1], "map") == 0) {
        XSelectInput(d, root, SubstructureNotifyMask);
        XSync(d, False);
        for (;;) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && find(d, e.xmap.window, name)) {
                printf("%.6f\n", now());
                return 0;
            }
        }
    }
    if (strcmp(argv[1], "moves") == 0 && argc > 3) {
        const double deadline = now() + atof(argv[3]);
        Window w = 0;
        while (!(w = find(d, root, name))) {
            if (now() > deadline) return 4;
            struct timespec ts = {0, 10 * 1000 * 1000};
            nanosleep(&ts, NULL);
        }
        XSelectInput(d, w, StructureNotifyMask);
        XSync(d, False);
        while (wait_event(d, deadline)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == ConfigureNotify)
                printf("%.6f %d %d\n", now(), e.xconfigure.x, e.xconfigure.y);
        }
        return 0;
    }
    return 2;
}
