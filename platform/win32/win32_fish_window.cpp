// The fish window: a layered, always-on-top popup whose navy pixels are
// see-through and let clicks pass; one prepared bitmap per frame.
#include "win32_platform.h"

#include <windowsx.h>

#include <cstring>

#include "win32_text.h"

namespace kw::win32 {

namespace {

// 32-bit top-down DIB pixels are B, G, R, 0 in memory: the same 32-bit value
// as the picture's 0xRRGGBB.
HBITMAP frameBitmap(HDC dc, const Image& img) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = img.width;
    bi.bmiHeader.biHeight = -img.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bmp && bits) std::memcpy(bits, img.pixels.data(), img.pixels.size() * sizeof img.pixels[0]);
    return bmp;
}

Point clientPoint(LPARAM lp) { return {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

}  // namespace

bool Win32Platform::fishCreate(const std::string& caption, const std::vector<Image>& frames,
                               const MenuDesc& menu) {
    frameW_ = frames.empty() ? 0 : frames.front().width;
    frameH_ = frames.empty() ? 0 : frames.front().height;
    fish_ = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOPMOST, L"KettlewingFish", wide(caption).c_str(), WS_POPUP,
                            0, 0, frameW_, frameH_, owner_, nullptr, instance_, this);
    if (fish_ == nullptr) return false;
    SetLayeredWindowAttributes(fish_, RGB(0, 0, 128), 0, LWA_COLORKEY);

    HDC screen = GetDC(nullptr);
    frameDc_ = CreateCompatibleDC(screen);
    for (const Image& img : frames) frames_.push_back(frameBitmap(screen, img));
    ReleaseDC(nullptr, screen);
    if (!frames_.empty()) frameDcDefault_ = SelectObject(frameDc_, frames_.front());

    menu_ = CreatePopupMenu();
    for (const MenuItemDesc& item : menu.items)
        AppendMenuW(menu_, MF_STRING, static_cast<UINT_PTR>(menuNumber(item.command)), wide(item.text).c_str());

    // The timer may have been asked for before the window existed.
    if (timerOn_) timerStart(timerPeriod_);
    return true;
}

void Win32Platform::fishShow() {
    ShowWindow(fish_, SW_SHOWNOACTIVATE);
    SetWindowPos(fish_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Win32Platform::fishShowFrame(int frame) {
    if (frame < 0 || frame >= static_cast<int>(frames_.size())) return;
    SelectObject(frameDc_, frames_[static_cast<std::size_t>(frame)]);
    InvalidateRect(fish_, nullptr, FALSE);
}

void Win32Platform::fishMove(int left, int top) {
    movingFish_ = true;
    SetWindowPos(fish_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    movingFish_ = false;
}

// The windows go away after the loop, so that the tray icon can still be
// removed under its window.
void Win32Platform::fishClose() {
    timerStop();
    if (settings_) ShowWindow(settings_, SW_HIDE);
    ShowWindow(fish_, SW_HIDE);
    PostQuitMessage(0);
}

void Win32Platform::fishForeground() { SetForegroundWindow(fish_); }

void Win32Platform::fishStartDrag() {
    POINT p{};
    GetCursorPos(&p);
    // The system's move loop runs inside this call until the button is up.
    ReleaseCapture();
    SendMessageW(fish_, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(p.x, p.y));
    RECT r{};
    GetWindowRect(fish_, &r);
    if (events_) events_->onFishDragged({r.left, r.top});
}

void Win32Platform::popupMenu(Point screen) {
    // A popup menu only closes on a click elsewhere when its owner is the
    // foreground window, and needs a message afterwards to close cleanly.
    SetForegroundWindow(fish_);
    const int cmd = static_cast<int>(TrackPopupMenu(menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                                    screen.x, screen.y, 0, fish_, nullptr));
    PostMessageW(fish_, WM_NULL, 0, 0);
    if (cmd <= 0 || !events_) return;
    events_->onMenu(static_cast<MenuCommand>(cmd - 1));
}

LRESULT CALLBACK Win32Platform::FishProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Win32Platform* self = platformOf(hwnd, msg, lp);
    if (!self || !self->events_) return DefWindowProcW(hwnd, msg, wp, lp);
    return self->fishMessage(hwnd, msg, wp, lp);
}

LRESULT Win32Platform::fishMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: OnFishPaint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: OnFishMouseDown(MouseButton::Left, lp, false); return 0;
    case WM_LBUTTONDBLCLK: OnFishMouseDown(MouseButton::Left, lp, true); return 0;
    case WM_LBUTTONUP: OnFishMouseUp(MouseButton::Left, lp); return 0;
    case WM_RBUTTONDOWN: OnFishMouseDown(MouseButton::Right, lp, false); return 0;
    case WM_RBUTTONDBLCLK: OnFishMouseDown(MouseButton::Right, lp, true); return 0;
    case WM_RBUTTONUP: OnFishMouseUp(MouseButton::Right, lp); break;  // DefWindowProc sends WM_CONTEXTMENU
    case WM_MBUTTONDOWN: OnFishMouseDown(MouseButton::Middle, lp, false); return 0;
    case WM_MBUTTONDBLCLK: OnFishMouseDown(MouseButton::Middle, lp, true); return 0;
    case WM_MBUTTONUP: OnFishMouseUp(MouseButton::Middle, lp); return 0;
    case WM_CONTEXTMENU: OnFishContextMenu(hwnd, lp); return 0;
    case WM_WINDOWPOSCHANGED: OnFishPosChanged(reinterpret_cast<const WINDOWPOS*>(lp)); break;
    case WM_TIMER: OnFishTimer(); return 0;
    case WM_QUERYENDSESSION: return OnQueryEndSession();
    case WM_ENDSESSION: OnEndSession(wp); return 0;
    case WM_CLOSE: OnCloseRequest(); return 0;
    default: break;
    }
    if (msg == trayCallbackMessage()) return OnTrayMessage(lp);
    if (msg == kPointerMovedMessage) {
        events_->onPointerMoved();
        return 0;
    }
    if (msg == taskbarCreated_ && msg != 0) {
        events_->onTaskbarCreated();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void Win32Platform::OnFishPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    BitBlt(dc, 0, 0, frameW_, frameH_, frameDc_, 0, 0, SRCCOPY);
    EndPaint(hwnd, &ps);
}

void Win32Platform::OnFishMouseDown(MouseButton button, LPARAM lp, bool isDouble) {
    events_->onFishMouseDown(button, clientPoint(lp), isDouble);
}

void Win32Platform::OnFishMouseUp(MouseButton button, LPARAM lp) {
    events_->onFishMouseUp(button, clientPoint(lp));
}

void Win32Platform::OnFishContextMenu(HWND, LPARAM lp) {
    Point p = clientPoint(lp);
    // From the keyboard (Shift+F10, menu key) the position is -1, -1.
    if (p.x == -1 && p.y == -1) p = cursorPos();
    events_->onFishContextMenu(p);
}

// A move the system made (its move loop, another program) is told to the
// core; our own fishMove is not echoed back.
void Win32Platform::OnFishPosChanged(const WINDOWPOS* pos) {
    if (movingFish_ || (pos->flags & SWP_NOMOVE)) return;
    events_->onFishDragged({pos->x, pos->y});
}

LRESULT Win32Platform::OnQueryEndSession() { return TRUE; }

void Win32Platform::OnEndSession(WPARAM ending) {
    if (ending) events_->onEndSession();
}

// Alt+F4, taskkill and the like: end like a quit (guard released, icon removed).
void Win32Platform::OnCloseRequest() {
    if (events_) events_->onEndSession();
}

}  // namespace kw::win32
