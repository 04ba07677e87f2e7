/*
 * Delivers end signals as a callback on the Qt loop: the notifier watches the descriptor from
 * posix::catchEndSignals, and without one the callback never runs.
 */
#include "platform/linux/qt/qt_signals.h"

#include <QSocketNotifier>

#include "platform/linux/posix/posix_signals.h"

namespace kw::qt {

EndSignals::EndSignals(std::function<void()> callback) : onSignal_(std::move(callback)) {
    const int fd = posix::catchEndSignals();
    if (fd < 0) return;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { drain(); });
}

EndSignals::~EndSignals() {
    if (notifier_ == nullptr) return;
    delete notifier_;  // before its descriptor goes
    posix::releaseEndSignals();
}

void EndSignals::drain() {
    // Emptied first: the notifier fires again while its descriptor stays readable.
    posix::drainEndSignals();
    onSignal_();
}

}  // namespace kw::qt
