#include "platform/linux/posix/posix_signals.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace kw::posix {

namespace {

int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_loopRuns = 0;
volatile sig_atomic_t g_came = 0;

void onSignal(int) {
    // Before the loop: no window, no save under way, and the kernel frees
    // the single-copy lock.
    if (!g_loopRuns) _exit(0);
    const int saved = errno;
    g_came = 1;
    const char byte = 1;
    // A full pipe already holds a wake-up: dropping this one loses nothing.
    [[maybe_unused]] const ssize_t n = write(g_pipe[1], &byte, 1);
    errno = saved;
}

void handleEndSignals(void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

}  // namespace

int catchEndSignals() {
    if (g_pipe[0] >= 0) return g_pipe[0];
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    handleEndSignals(onSignal, SA_RESTART);
    return g_pipe[0];
}

void endSignalsReachTheLoop() { g_loopRuns = 1; }

void releaseEndSignals() {
    if (g_pipe[0] < 0) return;
    handleEndSignals(SIG_DFL, 0);
    g_loopRuns = 0;
    close(g_pipe[0]);
    close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void drainEndSignals() {
    char buffer[64];
    while (read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
}

bool endSignalCame() { return g_came != 0; }

}  // namespace kw::posix
