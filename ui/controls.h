// Check box and track bar with the rules the settings window relies on.
//  - Check box: its click handler runs whenever its checked state changes,
//    from the user or from code; setting the state it already has does nothing.
//  - Track bar: the position is clamped to the range; the change handler runs
//    only when the stored position actually changes.
// `set...` is the program filling in a control (the platform is told);
// `user...` is the user having changed it (the platform already shows it).
#pragma once

#include <algorithm>
#include <functional>

namespace kw {

class CheckBox {
public:
    using Show = std::function<void(bool)>;
    using Handler = std::function<void()>;

    CheckBox(Show show, Handler onClick) : show_(std::move(show)), onClick_(std::move(onClick)) {}

    bool checked() const { return checked_; }
    void setChecked(bool on) { change(on, true); }
    void userChecked(bool on) { change(on, false); }

private:
    void change(bool on, bool tellPlatform) {
        if (on == checked_) return;
        checked_ = on;
        if (tellPlatform) show_(on);
        onClick_();
    }

    Show show_;
    Handler onClick_;
    bool checked_ = false;
};

class TrackBar {
public:
    using Show = std::function<void(int)>;
    using Handler = std::function<void()>;

    TrackBar(int min, int max, int position, Show show, Handler onChange)
        : min_(min), max_(max), position_(position), show_(std::move(show)),
          onChange_(std::move(onChange)) {}

    int position() const { return position_; }
    void setPosition(int pos) { change(pos, true); }
    void userPosition(int pos) { change(pos, false); }

private:
    void change(int pos, bool tellPlatform) {
        const int clamped = std::clamp(pos, min_, max_);
        // The platform may show an out-of-range value the user could not have set.
        if (!tellPlatform && clamped != pos) show_(clamped);
        if (clamped == position_) return;
        position_ = clamped;
        if (tellPlatform) show_(clamped);
        onChange_();
    }

    int min_;
    int max_;
    int position_;
    Show show_;
    Handler onChange_;
};

}  // namespace kw
