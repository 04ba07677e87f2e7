#include "platform/win32/win32_settings_window.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/win32_dpi.h"
#include "platform/win32/win32_text.h"
#include "ui/tab_order.h"

namespace kw::win32 {

namespace {

constexpr wchar_t kClassName[] = L"KettlewingSettings";
// A fixed dialog border: a title bar with a close box and nothing else (no
// icon, no minimise or maximise box), and no sizing border.
constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
// Enter presses this button.
constexpr ControlId kDefaultButton = ControlId::Ok;

int controlNumber(ControlId id) { return 1000 + static_cast<int>(id); }

struct ControlClass {
    const wchar_t* name;
    DWORD style;
};

ControlClass controlClass(const ControlDesc& control) {
    switch (control.kind) {
    case ControlKind::CheckBox: return {L"BUTTON", BS_AUTOCHECKBOX};
    case ControlKind::Label: return {L"STATIC", SS_LEFT | SS_NOPREFIX};
    case ControlKind::TrackBar: return {TRACKBAR_CLASSW, TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS};
    case ControlKind::Button:
        return {L"BUTTON",
                control.id == kDefaultButton ? DWORD{BS_DEFPUSHBUTTON} : DWORD{BS_PUSHBUTTON}};
    }
    return {L"STATIC", 0};
}

Rect scaledForDpi(const Rect& r, int dpi) {
    return {win32::scaledForDpi(r.x, dpi), win32::scaledForDpi(r.y, dpi),
            win32::scaledForDpi(r.w, dpi), win32::scaledForDpi(r.h, dpi)};
}

// A label sizes itself to its text (its place stays), so a font a little wider
// than the one the form was laid out with does not cut the text off.
void fitLabel(HWND label, HFONT font, const Rect& rect) {
    wchar_t text[128] = {};
    const int n = GetWindowTextW(label, text, 128);
    HDC dc = GetDC(label);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text, n, &extent);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    SetWindowPos(label, nullptr, 0, 0, std::max<int>(rect.w, extent.cx),
                 std::max<int>(rect.h, extent.cy), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

SettingsWindow::SettingsWindow(HINSTANCE instance, Events& events, const AppIcons& icons,
                               HWND owner, const FormDesc& form)
    : instance_(instance), events_(events), owner_(owner), form_(form) {
    registerWindowClass(instance, kClassName, Proc, icons, 0,
                        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
}

SettingsWindow::~SettingsWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
}

// The first time on the monitor the pointer is on, at its DPI.
void SettingsWindow::show() {
    if (!hwnd_) {
        POINT pointer{};
        GetCursorPos(&pointer);
        build(dpiAt(pointer));
        centre(workAreaAt(pointer));
    }
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
}

void SettingsWindow::restore() {
    if (!hwnd_ || !IsIconic(hwnd_)) return;
    ShowWindow(hwnd_, SW_RESTORE);
    SetForegroundWindow(hwnd_);
}

void SettingsWindow::hide() {
    if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

void SettingsWindow::setChecked(ControlId id, bool checked) { set(id, checked ? 1 : 0); }

void SettingsWindow::setTrackPos(ControlId id, int pos) { set(id, pos); }

// BM_SETCHECK and TBM_SETPOS send no notification: a change from the program
// never comes back as the user's.
void SettingsWindow::set(ControlId id, int state) {
    if (!hwnd_) {
        states_.emplace_back(id, state);
        return;
    }
    HWND h = GetDlgItem(hwnd_, controlNumber(id));
    const ControlDesc* c = described(h);
    if (c && c->kind == ControlKind::CheckBox)
        SendMessageW(h, BM_SETCHECK, state ? BST_CHECKED : BST_UNCHECKED, 0);
    else if (c && c->kind == ControlKind::TrackBar)
        SendMessageW(h, TBM_SETPOS, TRUE, state);
}

bool SettingsWindow::dialogMessage(MSG& msg) {
    return hwnd_ && IsWindowVisible(hwnd_) && IsDialogMessageW(hwnd_, &msg);
}

// Creation order is the tab order.
void SettingsWindow::build(int dpi) {
    hwnd_ = CreateWindowExW(kExStyle, kClassName, wide(form_.caption).c_str(), kStyle,
                            CW_USEDEFAULT, CW_USEDEFAULT, form_.clientWidth, form_.clientHeight,
                            owner_, nullptr, instance_, this);
    setWindowIcons(hwnd_, dpi);
    for (const ControlDesc* c : inTabOrder(form_)) {
        const ControlClass cls = controlClass(*c);
        const DWORD style = WS_CHILD | WS_VISIBLE | cls.style | (c->tabOrder >= 0 ? WS_TABSTOP : 0);
        HWND h = CreateWindowExW(
            0, cls.name, wide(c->text).c_str(), style, c->rect.x, c->rect.y, c->rect.w, c->rect.h,
            hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlNumber(c->id))), instance_,
            nullptr);
        if (c->kind == ControlKind::TrackBar) {
            SendMessageW(h, TBM_SETRANGE, FALSE,
                         MAKELPARAM(form_.trackBar.min, form_.trackBar.max));
            SendMessageW(h, TBM_SETTICFREQ, static_cast<WPARAM>(form_.trackBar.frequency), 0);
        }
    }
    layOut(dpi);
    for (const auto& [id, state] : states_) set(id, state);
    states_.clear();
}

// The declared form in the pixels of `dpi`: the window's size, every
// control's place and a font made for it. The old font goes once no control
// uses it.
void SettingsWindow::layOut(int dpi) {
    auto font = std::make_unique<Font>(form_.font, dpi);
    for (const ControlDesc& c : form_.controls) {
        HWND h = GetDlgItem(hwnd_, controlNumber(c.id));
        if (!h) continue;
        const Rect r = scaledForDpi(c.rect, dpi);
        SetWindowPos(h, nullptr, r.x, r.y, r.w, r.h, SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font->handle()), TRUE);
        if (c.kind == ControlKind::Label) fitLabel(h, font->handle(), r);
    }
    font_ = std::move(font);
    RECT frame{0, 0, win32::scaledForDpi(form_.clientWidth, dpi),
               win32::scaledForDpi(form_.clientHeight, dpi)};
    adjustWindowRectForDpi(frame, kStyle, kExStyle, dpi);
    SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SettingsWindow::centre(const RECT& work) {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    SetWindowPos(hwnd_, nullptr, work.left + (work.right - work.left - w) / 2,
                 work.top + (work.bottom - work.top - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The form's control behind a child window, or null.
const ControlDesc* SettingsWindow::described(HWND control) const {
    if (!control) return nullptr;
    const int number = GetDlgCtrlID(control);
    for (const ControlDesc& c : form_.controls)
        if (controlNumber(c.id) == number) return &c;
    return nullptr;
}

LRESULT CALLBACK SettingsWindow::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    SettingsWindow* self = windowObject<SettingsWindow>(hwnd, msg, lp);
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    return self->OnMessage(hwnd, msg, wp, lp);
}

LRESULT SettingsWindow::OnMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND: OnCommand(reinterpret_cast<HWND>(lp), HIWORD(wp)); return 0;
    case WM_HSCROLL: OnHScroll(reinterpret_cast<HWND>(lp)); return 0;
    case WM_CLOSE: OnClose(); return 0;
    case WM_DPICHANGED: OnDpiChanged(LOWORD(wp), *reinterpret_cast<const RECT*>(lp)); return 0;
    // IsDialogMessage asks the window for its default button.
    case DM_GETDEFID: return MAKELRESULT(controlNumber(kDefaultButton), DC_HASDEFID);
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

void SettingsWindow::OnCommand(HWND control, UINT code) {
    const ControlDesc* c = described(control);
    if (!c || code != BN_CLICKED) return;
    if (c->kind == ControlKind::CheckBox)
        events_.onSettingsChecked(c->id, SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED);
    else if (c->kind == ControlKind::Button)
        events_.onSettingsButton(c->id);
}

// Every scroll message reports where the bar is; the program ignores a
// position it already has.
void SettingsWindow::OnHScroll(HWND control) {
    const ControlDesc* c = described(control);
    if (c && c->kind == ControlKind::TrackBar)
        events_.onSettingsTrackPos(c->id,
                                   static_cast<int>(SendMessageW(control, TBM_GETPOS, 0, 0)));
}

// Moved onto a monitor of another DPI: laid out anew for it, where the
// system suggests.
void SettingsWindow::OnDpiChanged(int dpi, const RECT& suggested) {
    layOut(dpi);
    setWindowIcons(hwnd_, dpi);
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The close box hides the window through the program (like Cancel).
void SettingsWindow::OnClose() { events_.onSettingsCloseBox(); }

}  // namespace kw::win32
