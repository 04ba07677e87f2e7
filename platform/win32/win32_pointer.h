// The pointer: where it is, and one report of its next move anywhere on the
// screen.
#pragma once

#include <windows.h>

#include "platform/events.h"

namespace kw::win32 {

// What the pointer's reading asks of the system; a test hands in its own.
struct PointerSystem {
    BOOL(WINAPI* getCursorPos)(POINT*) = GetCursorPos;
};

// The pointer's place as last read. Windows refuses the read while another
// desktop has the input (the screen locked, a UAC prompt, a session
// switched away): the place read before then stands, never 0,0.
class PointerReader final {
public:
    explicit PointerReader(PointerSystem system = {});
    Point read();

private:
    PointerSystem system_;
    Point last_;
};

// Every piece's one way to the pointer's place.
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
    // While the session is locked or away: no raw input and no timer; armed
    // or not, it carries on as it was when it wakes.
    void rest(bool resting);

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void OnInput(HRAWINPUT input);
    void OnPollTimer();
    void disarm();
    void listen();
    void stopListening();

    HINSTANCE instance_;
    Events& events_;
    HWND hwnd_ = nullptr;  // receives the raw input or the poll timer; made at the first arm
    enum class Armed { No, RawInput, Polling } armed_ = Armed::No;
    Point polledFrom_;
    bool resting_ = false;
};

}  // namespace kw::win32
