// The settings window: a plain top-level window with the form's controls,
// created hidden once; the loop's IsDialogMessage gives it Tab, arrows and
// Enter like a dialog.
#include "win32_platform.h"

#include <commctrl.h>

#include <algorithm>

#include "win32_text.h"

namespace kw::win32 {

namespace {

// A fixed dialog border: a title bar with a close box and nothing else (no
// icon, no minimise or maximise box), and no sizing border.
constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;

struct ControlClass {
    const wchar_t* name;
    DWORD style;
};

ControlClass controlClass(ControlKind kind, bool isDefault) {
    switch (kind) {
    case ControlKind::CheckBox: return {L"BUTTON", BS_AUTOCHECKBOX};
    case ControlKind::Label: return {L"STATIC", SS_LEFT | SS_NOPREFIX};
    case ControlKind::TrackBar: return {TRACKBAR_CLASSW, TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS};
    case ControlKind::Button: return {L"BUTTON", isDefault ? DWORD{BS_DEFPUSHBUTTON} : DWORD{BS_PUSHBUTTON}};
    }
    return {L"STATIC", 0};
}

}  // namespace

namespace {

int CALLBACK FaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool hasFace(const std::wstring& face, BYTE charset) {
    LOGFONTW lf{};
    lf.lfCharSet = charset;
    lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    bool found = false;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(dc, &lf, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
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
    SetWindowPos(label, nullptr, 0, 0, std::max<int>(rect.w, extent.cx), std::max<int>(rect.h, extent.cy),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

HFONT Win32Platform::formFont(const FontDesc& font) {
    if (font_) return font_;
    const BYTE charset = static_cast<BYTE>(font.charset);
    std::wstring face = wide(font.face);
    // Without the face (Wine, a system without Japanese fonts) the charset
    // alone picks a fixed-pitch font whose texts overflow their controls: take
    // the proportional substitute when it is there.
    if (!hasFace(face, charset) && hasFace(wide(font.substitute), charset)) face = wide(font.substitute);
    // The Shift-JIS charset picks a Japanese face whatever the system's language is.
    font_ = CreateFontW(-font.pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, face.c_str());
    return font_;
}

HWND Win32Platform::control(ControlId id) const { return GetDlgItem(settings_, controlNumber(id)); }

void Win32Platform::settingsCreate(const FormDesc& form) {
    RECT r{0, 0, form.clientWidth, form.clientHeight};
    AdjustWindowRectEx(&r, kStyle, FALSE, kExStyle);
    form_ = &form;
    settings_ = CreateWindowExW(kExStyle, L"KettlewingSettings", wide(form.caption).c_str(), kStyle, CW_USEDEFAULT,
                                CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, owner_, nullptr, instance_, this);
    HFONT font = formFont(form.font);

    // Creation order is the tab order: the tab stops by their number, then
    // the labels.
    std::vector<const ControlDesc*> order;
    for (const ControlDesc& c : form.controls) order.push_back(&c);
    std::stable_sort(order.begin(), order.end(), [](const ControlDesc* a, const ControlDesc* b) {
        const int ka = a->tabOrder < 0 ? 1 << 20 : a->tabOrder;
        const int kb = b->tabOrder < 0 ? 1 << 20 : b->tabOrder;
        return ka < kb;
    });
    for (const ControlDesc* c : order) {
        const ControlClass cls = controlClass(c->kind, c->id == ControlId::Ok);
        const DWORD style = WS_CHILD | WS_VISIBLE | cls.style | (c->tabOrder >= 0 ? WS_TABSTOP : 0);
        HWND h = CreateWindowExW(0, cls.name, wide(c->text).c_str(), style, c->rect.x, c->rect.y, c->rect.w,
                                 c->rect.h, settings_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlNumber(c->id))),
                                 instance_, nullptr);
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (c->kind == ControlKind::Label) fitLabel(h, font, c->rect);
        if (c->kind == ControlKind::TrackBar) {
            SendMessageW(h, TBM_SETRANGE, FALSE, MAKELPARAM(form.trackBar.min, form.trackBar.max));
            SendMessageW(h, TBM_SETTICFREQ, static_cast<WPARAM>(form.trackBar.frequency), 0);
            trackPos_ = form.trackBar.min;
        }
    }
}

void Win32Platform::settingsShow() {
    if (!settingsPlaced_) {
        settingsPlaced_ = true;
        RECT work{}, r{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        GetWindowRect(settings_, &r);
        const int w = r.right - r.left, h = r.bottom - r.top;
        SetWindowPos(settings_, nullptr, work.left + (work.right - work.left - w) / 2,
                     work.top + (work.bottom - work.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(settings_, SW_SHOW);
    SetForegroundWindow(settings_);
}

void Win32Platform::settingsHide() { ShowWindow(settings_, SW_HIDE); }

// BM_SETCHECK and TBM_SETPOS send no notification: a change from the program
// never comes back as the user's.
void Win32Platform::settingsSetChecked(ControlId id, bool checked) {
    SendMessageW(control(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Win32Platform::settingsSetTrackPos(ControlId id, int pos) {
    trackPos_ = pos;
    SendMessageW(control(id), TBM_SETPOS, TRUE, pos);
}

LRESULT CALLBACK Win32Platform::SettingsProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Win32Platform* self = platformOf(hwnd, msg, lp);
    if (!self || !self->events_) return DefWindowProcW(hwnd, msg, wp, lp);
    return self->settingsMessage(hwnd, msg, wp, lp);
}

LRESULT Win32Platform::settingsMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND: OnSettingsCommand(wp); return 0;
    case WM_HSCROLL: OnSettingsHScroll(reinterpret_cast<HWND>(lp)); return 0;
    case WM_CLOSE: OnSettingsClose(); return 0;
    // Enter presses OK (IsDialogMessage asks the window for its default button).
    case DM_GETDEFID: return MAKELRESULT(controlNumber(ControlId::Ok), DC_HASDEFID);
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

void Win32Platform::OnSettingsCommand(WPARAM wp) {
    if (HIWORD(wp) != BN_CLICKED) return;
    const int number = LOWORD(wp);
    for (const ControlDesc& c : form_->controls) {
        if (controlNumber(c.id) != number) continue;
        if (c.kind == ControlKind::CheckBox)
            events_->onSettingsChecked(c.id, IsDlgButtonChecked(settings_, number) == BST_CHECKED);
        else if (c.kind == ControlKind::Button)
            events_->onSettingsButton(c.id);
        return;
    }
}

void Win32Platform::OnSettingsHScroll(HWND h) {
    if (!h || GetDlgCtrlID(h) != controlNumber(ControlId::SpeedBar)) return;
    const int pos = static_cast<int>(SendMessageW(h, TBM_GETPOS, 0, 0));
    if (pos == trackPos_) return;
    trackPos_ = pos;
    events_->onSettingsTrackPos(ControlId::SpeedBar, pos);
}

void Win32Platform::OnSettingsClose() { events_->onSettingsCloseBox(); }

}  // namespace kw::win32
