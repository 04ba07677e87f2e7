// SIGTERM, SIGINT and SIGHUP as an event of the Qt loop. The handler only
// writes a byte to a pipe; the loop reads it and calls `onSignal`.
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
