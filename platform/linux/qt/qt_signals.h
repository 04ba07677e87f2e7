// SIGTERM, SIGINT and SIGHUP as an event of the Qt loop: the loop watches
// the pipe the handler writes to (posix_signals.h) and calls `onSignal`.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace kw::qt {

class EndSignals final : public QObject {
public:
    explicit EndSignals(std::function<void()> onSignal);
    ~EndSignals() override;

private:
    void drain();

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kw::qt
