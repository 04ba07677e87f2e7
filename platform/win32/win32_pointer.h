// The pointer: where it is, and one report of its next move anywhere on the
// screen.
#pragma once

#include <windows.h>

#include "platform/events.h"

namespace kw::win32 {

Point pointerPosition();

// Raw mouse input, asked for only while armed: a waiting fish gets no message
// at all until the pointer moves. Where raw input does not report every move
// (Wine), the pointer's position is read on a slow timer while armed instead.
class PointerWatch final {
public:
    PointerWatch(HINSTANCE instance, Events& events);
    ~PointerWatch();
    PointerWatch(const PointerWatch&) = delete;
    PointerWatch& operator=(const PointerWatch&) = delete;

    // Calls Events::onPointerMoved once, at the next move. Arming an armed
    // watch changes nothing.
    void arm();

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void OnInput(HRAWINPUT input);
    void OnPollTimer();
    void disarm();

    HINSTANCE instance_;
    Events& events_;
    HWND hwnd_ = nullptr;  // receives the raw input or the poll timer; made at the first arm
    enum class Armed { No, RawInput, Polling } armed_ = Armed::No;
    Point polledFrom_;
};

}  // namespace kw::win32
