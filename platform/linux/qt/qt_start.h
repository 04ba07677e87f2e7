// Qt's own start. When no platform Qt is told to use can start
// (QT_QPA_PLATFORM names one that is not installed, or a list of which none
// starts), Qt aborts with a page of advice; the program says so in one line
// on standard error and leaves with exit code 1, as it does without a
// display. What Qt says meanwhile is held and said as usual once it has
// started.
#pragma once

namespace kw::qt {

class QtStart {
public:
    QtStart();
    QtStart(const QtStart&) = delete;
    QtStart& operator=(const QtStart&) = delete;

    // QApplication is made: the messages held are said, and Qt's own
    // handling of its messages is back.
    void done() const;
};

}  // namespace kw::qt
