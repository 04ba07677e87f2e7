#include "platform/win32/win32_fish_window.h"

#include <dwmapi.h>
#include <windowsx.h>

#include <cstring>

#include "platform/win32/win32_dpi.h"
#include "platform/win32/win32_foreground.h"
#include "platform/win32/win32_pointer.h"
#include "platform/win32/win32_text.h"

namespace kw::win32 {

namespace {

constexpr wchar_t kClassName[] = L"KettlewingFish";
// The pictures' background colour: see-through, and clicks pass.
constexpr COLORREF kSeeThrough = RGB(0, 0, 128);

int menuNumber(MenuCommand c) { return 1 + static_cast<int>(c); }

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

// The point a mouse message carries: client pixels, or screen pixels for WM_CONTEXTMENU.
Point pointOf(LPARAM lp) { return {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

// The window whose menu is open, for the hook below.
FishWindow* tracking = nullptr;

// The fish while a box is shown, for the other hook below.
FishWindow* underBox = nullptr;

// What shows of a window: DWM's frame where it draws one (the window's
// rectangle also holds invisible borders there), the rectangle elsewhere.
RECT visibleFrame(HWND w) {
    RECT r{};
    if (FAILED(DwmGetWindowAttribute(w, DWMWA_EXTENDED_FRAME_BOUNDS, &r, sizeof r)))
        GetWindowRect(w, &r);
    return r;
}

}  // namespace

FishWindow::FishWindow(HINSTANCE instance, Events& events, Tray& tray, const AppIcons& icons,
                       HWND owner, const std::string& caption, const std::vector<Image>& frames,
                       const MenuDesc& menu)
    : events_(events), tray_(tray), menuDesc_(menu), owner_(owner) {
    // The core tells a click from a double-click; it needs both raw messages.
    registerWindowClass(instance, kClassName, Proc, icons, CS_DBLCLKS);
    width_ = frames.empty() ? 0 : frames.front().width;
    height_ = frames.empty() ? 0 : frames.front().height;
    // WS_EX_NOACTIVATE: Windows never makes it the foreground window, not on a
    // click, nor when the user closes or minimises the window in front.
    // WS_EX_TOOLWINDOW: in no Alt+Tab list, and on every virtual desktop.
    hwnd_ = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW,
                            kClassName, wide(caption).c_str(), WS_POPUP, 0, 0, width_, height_,
                            owner, nullptr, instance, this);
    if (!hwnd_) {
        failure_ = failureText("CreateWindowEx", GetLastError());
        return;
    }
    SetLayeredWindowAttributes(hwnd_, kSeeThrough, 0, LWA_COLORKEY);

    HDC screen = GetDC(nullptr);
    frameDc_ = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    makeBitmaps(frames);
}

FishWindow::~FishWindow() {
    holdOffForBox(false);
    DestroyWindow(hwnd_);
    if (menu_) DestroyMenu(menu_);
    freeBitmaps();
    DeleteDC(frameDc_);
}

void FishWindow::makeBitmaps(const std::vector<Image>& frames) {
    HDC screen = GetDC(nullptr);
    for (const Image& img : frames) frames_.push_back(frameBitmap(screen, img));
    ReleaseDC(nullptr, screen);
    if (!frames_.empty()) frameDcDefault_ = SelectObject(frameDc_, frames_.front());
}

void FishWindow::freeBitmaps() {
    if (frameDcDefault_) SelectObject(frameDc_, frameDcDefault_);
    frameDcDefault_ = nullptr;
    for (HBITMAP b : frames_) DeleteObject(b);
    frames_.clear();
}

void FishWindow::replaceFrames(const std::vector<Image>& frames) {
    if (frames.empty()) return;
    freeBitmaps();
    makeBitmaps(frames);
    width_ = frames.front().width;
    height_ = frames.front().height;
    moving_ = true;
    SetWindowPos(hwnd_, nullptr, 0, 0, width_, height_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    moving_ = false;
}

// Shown again while a box is up (a full-screen window left meanwhile), it
// stays below the box.
void FishWindow::show() {
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    SetWindowPos(hwnd_, heldOff_ ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    keepOnTop();
}

// Kept above other top-most windows while shown and no box holds it off.
void FishWindow::keepOnTop() { onTop_.keep(IsWindowVisible(hwnd_) && !heldOff_); }

void FishWindow::showFrame(int frame) {
    if (frame < 0 || frame >= static_cast<int>(frames_.size())) return;
    SelectObject(frameDc_, frames_[static_cast<std::size_t>(frame)]);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void FishWindow::moveTo(int left, int top) {
    moving_ = true;
    SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    moving_ = false;
}

void FishWindow::hide() {
    ShowWindow(hwnd_, SW_HIDE);
    keepOnTop();
}

// Raised, never activated: Wine hands a window that was once active to the
// window manager at its next move, and the fish would get a frame and jump.
void FishWindow::foreground() {
    SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Under Wine the fish is an X window the window manager does not manage,
// which Wine raises when it is the top-most of Windows' windows and never
// lowers: on the X server it stays above every managed window, the box too.
// See-through where a window of the program lies above it in Windows'
// order, it shows nothing less on Windows, where that part is covered
// anyway, and under Wine the box shows there and takes the clicks.
void FishWindow::holdOffForBox(bool held) {
    if (held == heldOff_) return;
    heldOff_ = held;
    EnableWindow(hwnd_, held ? FALSE : TRUE);
    SetWindowPos(hwnd_, held ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (held) {
        underBox = this;
        moveWatch_ =
            SetWindowsHookExW(WH_CALLWNDPROCRET, WindowMoveWatch, nullptr, GetCurrentThreadId());
    } else {
        if (moveWatch_) UnhookWindowsHookEx(moveWatch_);
        moveWatch_ = nullptr;
        underBox = nullptr;
    }
    keepOnTop();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// A window of the program moved, shown or hidden while a box is up (the box
// as it opens or is dragged, the fish flying on): the see-through part follows.
LRESULT CALLBACK FishWindow::WindowMoveWatch(int code, WPARAM wp, LPARAM lp) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lp);
    const bool topLevel = !(GetWindowLongW(call->hwnd, GWL_STYLE) & WS_CHILD);
    if (code == HC_ACTION && underBox && call->message == WM_WINDOWPOSCHANGED && topLevel)
        InvalidateRect(underBox->hwnd_, nullptr, FALSE);
    return CallNextHookEx(nullptr, code, wp, lp);
}

// The mark follows the mouse by our own capture until the button is up; the
// system's move loop would activate the fish. Called from the left press on
// the mark: the mark is held where that press was, not where the pointer is
// by the time a slow program gets to it.
void FishWindow::startDrag() {
    dragOffset_ = lastPress_;
    dragging_ = true;
    SetCapture(hwnd_);
}

void FishWindow::endDrag() {
    if (!dragging_) return;
    dragging_ = false;
    if (GetCapture() == hwnd_) ReleaseCapture();
}

void FishWindow::popupMenu(Point screen) {
    // A press on the icon while this menu is open: the open one closes and
    // the loop below opens it anew at the press.
    if (menuOpen_) {
        reopenAt_ = screen;
        reopen_ = true;
        EndMenu();
        return;
    }
    menuOpen_ = true;
    const HWND before = GetForegroundWindow();
    int cmd = 0;
    do {
        reopen_ = false;
        cmd = trackMenu(screen);
        screen = reopenAt_;
    } while (reopen_);
    menuOpen_ = false;
    if (cmd > 0)
        events_.onMenu(static_cast<MenuCommand>(cmd - 1));
    else if (tray_.OnMenuDismissed())
        return;  // the tray gave the keyboard back to the icon
    // The menu made the owner window foreground: dismissed, or Sleep chosen,
    // the window that had the keyboard gets it back.
    giveForegroundBack(before, owner_);
}

// An open menu holds the mouse: a right press on the icon reaches the menu,
// not the icon, and would only close it. It is taken here as the icon's
// press: the menu closes and opens anew there.
LRESULT CALLBACK FishWindow::MenuInputFilter(int code, WPARAM wp, LPARAM lp) {
    const MSG* msg = reinterpret_cast<const MSG*>(lp);
    if (code == MSGF_MENU && tracking && msg->message == WM_RBUTTONDOWN &&
        tracking->tray_.covers(msg->pt)) {
        tracking->popupMenu({msg->pt.x, msg->pt.y});
        return TRUE;
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

// A popup menu only closes on a click elsewhere when its owner is the
// foreground window, and needs a message afterwards to close cleanly. The
// owner window takes that part, so the fish is never activated.
int FishWindow::trackMenu(Point screen) {
    SetForegroundWindow(owner_);
    tracking = this;
    HHOOK filter = SetWindowsHookExW(WH_MSGFILTER, MenuInputFilter, nullptr, GetCurrentThreadId());
    const int cmd =
        static_cast<int>(TrackPopupMenu(menu(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                        screen.x, screen.y, 0, owner_, nullptr));
    if (filter) UnhookWindowsHookEx(filter);
    tracking = nullptr;
    PostMessageW(owner_, WM_NULL, 0, 0);
    return cmd;
}

HMENU FishWindow::menu() {
    if (menu_) return menu_;
    menu_ = CreatePopupMenu();
    for (const MenuItemDesc& item : menuDesc_.items)
        AppendMenuW(menu_, MF_STRING, static_cast<UINT_PTR>(menuNumber(item.command)),
                    wide(item.text).c_str());
    return menu_;
}

LRESULT CALLBACK FishWindow::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    FishWindow* self = windowObject<FishWindow>(hwnd, msg, lp);
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    return self->OnMessage(hwnd, msg, wp, lp);
}

LRESULT FishWindow::OnMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: OnMouseDown(MouseButton::Left, lp, false); return 0;
    case WM_LBUTTONDBLCLK: OnMouseDown(MouseButton::Left, lp, true); return 0;
    case WM_LBUTTONUP: OnMouseUp(MouseButton::Left, lp); return 0;
    case WM_RBUTTONDOWN: OnMouseDown(MouseButton::Right, lp, false); return 0;
    case WM_RBUTTONDBLCLK: OnMouseDown(MouseButton::Right, lp, true); return 0;
    case WM_RBUTTONUP:
        OnMouseUp(MouseButton::Right, lp);
        break;  // DefWindowProc sends WM_CONTEXTMENU
    case WM_MBUTTONDOWN: OnMouseDown(MouseButton::Middle, lp, false); return 0;
    case WM_MBUTTONDBLCLK: OnMouseDown(MouseButton::Middle, lp, true); return 0;
    case WM_MBUTTONUP: OnMouseUp(MouseButton::Middle, lp); return 0;
    case WM_CONTEXTMENU: OnContextMenu(lp); return 0;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_MOUSEMOVE: OnMouseMove(); return 0;
    case WM_CAPTURECHANGED: endDrag(); return 0;
    case WM_WINDOWPOSCHANGED: OnPosChanged(reinterpret_cast<const WINDOWPOS*>(lp)); break;
    // The core sizes the fish for the monitor under its corner; the system's
    // suggestion is not taken.
    case WM_DPICHANGED: forgetMonitorScales(); return 0;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_ENDSESSION: OnEndSession(wp); return 0;
    case WM_CLOSE: OnClose(); return 0;
    default:
        if (tray_.OnWindowMessage(msg, wp, lp)) return 0;
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void FishWindow::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    BitBlt(dc, 0, 0, width_, height_, frameDc_, 0, 0, SRCCOPY);
    if (heldOff_) clearUnderWindowsAbove(dc);
    EndPaint(hwnd_, &ps);
}

void FishWindow::clearUnderWindowsAbove(HDC dc) {
    RECT fish{};
    GetWindowRect(hwnd_, &fish);
    HBRUSH seeThrough = CreateSolidBrush(kSeeThrough);
    for (HWND w = GetWindow(hwnd_, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) {
        DWORD process = 0;
        GetWindowThreadProcessId(w, &process);
        if (process != GetCurrentProcessId() || !IsWindowVisible(w)) continue;
        RECT r = visibleFrame(w);
        OffsetRect(&r, -fish.left, -fish.top);
        FillRect(dc, &r, seeThrough);
    }
    DeleteObject(seeThrough);
}

void FishWindow::OnMouseDown(MouseButton button, LPARAM lp, bool isDouble) {
    lastPress_ = pointOf(lp);  // the window has no frame: its own corner is 0,0
    events_.onFishMouseDown(button, lastPress_, isDouble);
}

void FishWindow::OnMouseUp(MouseButton button, LPARAM lp) {
    if (button == MouseButton::Left && dragging_) {
        // Moves are merged when the program is slow: the last may not have come.
        OnMouseMove();
        endDrag();
    }
    events_.onFishMouseUp(button, pointOf(lp));
}

void FishWindow::OnMouseMove() {
    if (!dragging_) return;
    const Point p = pointerPosition();
    const Point topLeft{p.x - dragOffset_.x, p.y - dragOffset_.y};
    moveTo(topLeft.x, topLeft.y);
    events_.onFishDragged(topLeft);
}

void FishWindow::OnContextMenu(LPARAM lp) {
    Point p = pointOf(lp);
    // From the keyboard (Shift+F10, menu key) the position is -1, -1.
    if (p.x == -1 && p.y == -1) p = pointerPosition();
    events_.onFishContextMenu(p);
}

// A move the system made (its move loop, another program) is told to the
// core; our own moveTo is not echoed back.
void FishWindow::OnPosChanged(const WINDOWPOS* pos) {
    if (moving_ || (pos->flags & SWP_NOMOVE)) return;
    events_.onFishDragged({pos->x, pos->y});
}

void FishWindow::OnEndSession(WPARAM ending) {
    if (ending) events_.onEndSession();
}

// Alt+F4, taskkill and the like: end like a quit (guard released, icon removed).
void FishWindow::OnClose() { events_.onEndSession(); }

}  // namespace kw::win32
