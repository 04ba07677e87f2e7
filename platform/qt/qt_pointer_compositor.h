// What the compositors' sources share: the last position, in root
// coordinates, and the move callback.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <functional>
#include <optional>

#include "platform/qt/qt_pointer_choice.h"
#include "platform/qt/qt_pointer_notice.h"
#include "platform/qt/qt_pointer_source.h"

namespace kw::qt {

class CompositorPointer : public QObject, public PointerSource {
public:
    explicit CompositorPointer(std::function<void()> moved);
    std::optional<Point> position() const override { return last_; }

protected:
    // A position reported in the compositor's space, of this size.
    void report(double x, double y, Extent compositor);
    // The compositor no longer answers: the X server's pointer until it does.
    void lose() { last_.reset(); }
    // Sends a call and hands its reply (or error) to `then`, later.
    void call(const QDBusMessage& message, std::function<void(const QDBusMessage&)> then);

    // How long the compositor has to answer before it counts as not
    // answering: a busy machine slows it down, and the X server's pointer
    // stands in meanwhile, so there is no hurry to give up.
    static constexpr int kAnswerWithinMs = 20000;

    QDBusConnection bus_;

private:
    std::function<void()> moved_;
    std::optional<Point> last_;
    Extent compositor_{};
    Extent root_{};
};

}  // namespace kw::qt
