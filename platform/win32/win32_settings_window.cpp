#include "platform/win32/win32_settings_window.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "platform/win32/win32_pointer.h"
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

RECT scaledRect(const Rect& r, int dpi) {
    return {win32::scaledForDpi(r.x, dpi), win32::scaledForDpi(r.y, dpi),
            win32::scaledForDpi(r.x + r.w, dpi), win32::scaledForDpi(r.y + r.h, dpi)};
}

SIZE textSize(HFONT font, const std::wstring& text, UINT flags) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | flags);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return {r.right - r.left, r.bottom - r.top};
}

// The size a control's text needs in `font` at `dpi`: a check box's also
// holds the box and the gap before its text, a button's a margin each side.
SIZE needed(const ControlDesc& c, HFONT font, int dpi, const DpiFunctions& system) {
    const std::wstring text = wide(c.text);
    switch (c.kind) {
    case ControlKind::Label: return textSize(font, text, DT_NOPREFIX);
    case ControlKind::CheckBox: {
        const SIZE t = textSize(font, text, 0);
        return {t.cx + systemMetricForDpi(SM_CXMENUCHECK, dpi, system) + scaledForDpi(6, dpi),
                t.cy};
    }
    case ControlKind::Button: {
        const SIZE t = textSize(font, text, 0);
        return {t.cx + 2 * scaledForDpi(8, dpi), t.cy};
    }
    case ControlKind::TrackBar: return {0, 0};
    }
    return {0, 0};
}

bool sameRow(const Rect& a, const Rect& b) { return a.y < b.y + b.h && b.y < a.y + a.h; }

}  // namespace

// The declared places at `dpi`, each control widened (and a label heightened)
// to what its text needs in `font`; a control right of one on its row that
// grew into it moves right; the client area grows to hold them all with the
// form's own margins.
SettingsWindow::Placement SettingsWindow::place(HFONT font, int dpi) const {
    const std::vector<ControlDesc>& controls = form_.controls;
    Placement p{std::vector<RECT>(controls.size()),
                {win32::scaledForDpi(form_.clientWidth, dpi),
                 win32::scaledForDpi(form_.clientHeight, dpi)}};
    std::vector<std::size_t> leftToRight(controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) leftToRight[i] = i;
    std::stable_sort(leftToRight.begin(), leftToRight.end(), [&](std::size_t a, std::size_t b) {
        return controls[a].rect.x < controls[b].rect.x;
    });
    int right = 0, bottom = 0;
    for (std::size_t i : leftToRight) {
        const ControlDesc& c = controls[i];
        RECT& r = p.controls[i];
        r = scaledRect(c.rect, dpi);
        const SIZE need = needed(c, font, dpi, system_);
        r.right = std::max<LONG>(r.right, r.left + need.cx);
        if (c.kind == ControlKind::Label) r.bottom = std::max<LONG>(r.bottom, r.top + need.cy);
        for (std::size_t j : leftToRight) {
            const Rect& other = controls[j].rect;
            if (j == i || other.x + other.w > c.rect.x || !sameRow(other, c.rect)) continue;
            if (const LONG overlap = p.controls[j].right - r.left; overlap > 0)
                OffsetRect(&r, overlap, 0);
        }
        right = std::max(right, c.rect.x + c.rect.w);
        bottom = std::max(bottom, c.rect.y + c.rect.h);
    }
    const int marginX = win32::scaledForDpi(std::max(0, form_.clientWidth - right), dpi);
    const int marginY = win32::scaledForDpi(std::max(0, form_.clientHeight - bottom), dpi);
    for (const RECT& r : p.controls) {
        p.client.cx = std::max<LONG>(p.client.cx, r.right + marginX);
        p.client.cy = std::max<LONG>(p.client.cy, r.bottom + marginY);
    }
    return p;
}

// The window's size for a client area of `client` at `dpi`: the frame is the
// one the system draws at that DPI, not at the system's.
SIZE SettingsWindow::frameSize(SIZE client, int dpi) const {
    RECT frame{0, 0, client.cx, client.cy};
    adjustWindowRectForDpi(frame, kStyle, kExStyle, dpi, system_);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

SettingsWindow::SettingsWindow(HINSTANCE instance, Events& events, const AppIcons& icons,
                               HWND owner, const FormDesc& form, const DpiFunctions& system)
    : instance_(instance), events_(events), owner_(owner), form_(form), system_(system) {
    registerWindowClass(instance, kClassName, Proc, icons, 0,
                        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
}

SettingsWindow::~SettingsWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
}

// The first time on the monitor the pointer is on, at its DPI.
void SettingsWindow::show() {
    if (!hwnd_) {
        const Point at = pointerPosition();
        const POINT pointer{at.x, at.y};
        build(dpiAt(pointer, system_));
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
// uses it. The window's size for it.
SIZE SettingsWindow::layOut(int dpi) {
    auto font = std::make_unique<Font>(form_.font, dpi, system_);
    const Placement p = place(font->handle(), dpi);
    for (std::size_t i = 0; i < form_.controls.size(); ++i) {
        HWND h = GetDlgItem(hwnd_, controlNumber(form_.controls[i].id));
        if (!h) continue;
        const RECT& r = p.controls[i];
        SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font->handle()), TRUE);
    }
    font_ = std::move(font);
    dpi_ = dpi;
    const SIZE size = frameSize(p.client, dpi);
    SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return size;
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
    case WM_GETDPISCALEDSIZE:
        return OnGetDpiScaledSize(static_cast<int>(wp), *reinterpret_cast<SIZE*>(lp));
    case WM_DPICHANGED: OnDpiChanged(HIWORD(wp), *reinterpret_cast<const RECT*>(lp)); return 0;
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

// Asked before a move onto a monitor of `dpi`: the size the window will have
// there, so that the rectangle WM_DPICHANGED suggests is that size.
LRESULT SettingsWindow::OnGetDpiScaledSize(int dpi, SIZE& size) {
    const Font font(form_.font, dpi, system_);
    size = frameSize(place(font.handle(), dpi).client, dpi);
    return TRUE;
}

// Moved onto a monitor of another DPI: laid out anew for it, in the
// rectangle the system suggests (never smaller than the new layout needs).
// The window laid out for the pointer's monitor before it moved there
// already has that DPI's layout and keeps its place.
void SettingsWindow::OnDpiChanged(int dpi, const RECT& suggested) {
    if (dpi == dpi_) return;
    const SIZE size = layOut(dpi);
    setWindowIcons(hwnd_, dpi);
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top,
                 std::max<int>(size.cx, suggested.right - suggested.left),
                 std::max<int>(size.cy, suggested.bottom - suggested.top),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The close box hides the window through the program (like Cancel).
void SettingsWindow::OnClose() { events_.onSettingsCloseBox(); }

}  // namespace kw::win32
