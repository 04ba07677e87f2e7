#include "platform/win32/win32_question.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/win32/resource_ids.h"
#include "platform/win32/win32_font.h"
#include "platform/win32/win32_text.h"

namespace kw::win32 {

namespace {

struct QuestionState {
    const QuestionDesc* desc;
    const DpiFunctions* system;
    std::unique_ptr<Font> font;  // made for `dpi`
    int dpi;                     // the DPI the box is laid out for
    RECT work;                   // centred on this work area
};

// Where everything goes at one DPI, in the client area's pixels.
struct QuestionLayout {
    SIZE client;
    RECT icon, text, yes, no;
};

constexpr int kQuestionIcon = 32514;  // OIC_QUES

SIZE textSize(HWND hwnd, HFONT font, const std::wstring& text, UINT flags) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | flags);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return {r.right - r.left, r.bottom - r.top};
}

RECT at(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

// Icon left, text right of it, the two buttons centred below, all measured in
// `font` at `dpi`; the buttons as wide as the longer of their texts needs.
QuestionLayout measure(HWND dlg, const QuestionDesc& q, HFONT font, int dpi) {
    const int kMargin = scaledForDpi(12, dpi), kIcon = scaledForDpi(32, dpi),
              kGap = scaledForDpi(12, dpi), kButtonH = scaledForDpi(26, dpi),
              kButtonGap = scaledForDpi(8, dpi), kButtonPad = scaledForDpi(8, dpi);
    const SIZE ts = textSize(dlg, font, wide(q.text), DT_NOPREFIX);
    const int kButtonW = std::max<int>({scaledForDpi(88, dpi),
                                        textSize(dlg, font, wide(q.yes), 0).cx + 2 * kButtonPad,
                                        textSize(dlg, font, wide(q.no), 0).cx + 2 * kButtonPad});
    const int textH = std::max<int>(ts.cy, 1);
    const int top = kMargin + std::max(0, (kIcon - textH) / 2);
    const int clientW = std::max<int>(kMargin + kIcon + kGap + ts.cx + kMargin * 2,
                                      kButtonW * 2 + kButtonGap + kMargin * 2);
    const int buttonsY = kMargin + std::max<int>(kIcon, textH) + kMargin + scaledForDpi(4, dpi);
    const int buttonsX = (clientW - (kButtonW * 2 + kButtonGap)) / 2;
    return {{clientW, buttonsY + kButtonH + kMargin},
            at(kMargin, kMargin, kIcon, kIcon),
            at(kMargin + kIcon + kGap, top, ts.cx + scaledForDpi(4, dpi), textH),
            at(buttonsX, buttonsY, kButtonW, kButtonH),
            at(buttonsX + kButtonW + kButtonGap, buttonsY, kButtonW, kButtonH)};
}

// The window's size for a client area of `client` at `dpi`: the frame is
// the one the system draws at that DPI, not at the system's.
SIZE frameSize(HWND dlg, SIZE client, int dpi, const DpiFunctions& system) {
    RECT r{0, 0, client.cx, client.cy};
    adjustWindowRectForDpi(r, static_cast<DWORD>(GetWindowLongPtrW(dlg, GWL_STYLE)),
                           static_cast<DWORD>(GetWindowLongPtrW(dlg, GWL_EXSTYLE)), dpi, system);
    return {r.right - r.left, r.bottom - r.top};
}

void setTexts(HWND dlg, const QuestionDesc& q) {
    SetWindowTextW(dlg, wide(q.caption).c_str());
    SetDlgItemTextW(dlg, IDC_QUESTION_TEXT, wide(q.text).c_str());
    SetDlgItemTextW(dlg, IDYES, wide(q.yes).c_str());
    SetDlgItemTextW(dlg, IDNO, wide(q.no).c_str());
}

void move(HWND control, const RECT& r) {
    MoveWindow(control, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

// The controls in their places, in the state's font and DPI; the window's
// size for them.
SIZE layOut(HWND dlg, const QuestionState& state) {
    const HFONT font = state.font->handle();
    const QuestionLayout l = measure(dlg, *state.desc, font, state.dpi);
    for (int id : {IDC_QUESTION_TEXT, IDYES, IDNO})
        SendDlgItemMessageW(dlg, id, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The system's question icon drawn at the DPI's size, not stretched.
    const int size = l.icon.right - l.icon.left;
    const HANDLE icon =
        LoadImageW(nullptr, MAKEINTRESOURCEW(kQuestionIcon), IMAGE_ICON, size, size, LR_SHARED);
    SendDlgItemMessageW(dlg, IDC_QUESTION_ICON, STM_SETICON,
                        reinterpret_cast<WPARAM>(icon ? icon : LoadIconW(nullptr, IDI_QUESTION)),
                        0);
    move(GetDlgItem(dlg, IDC_QUESTION_ICON), l.icon);
    move(GetDlgItem(dlg, IDC_QUESTION_TEXT), l.text);
    move(GetDlgItem(dlg, IDYES), l.yes);
    move(GetDlgItem(dlg, IDNO), l.no);
    return frameSize(dlg, l.client, state.dpi, *state.system);
}

// Null before WM_INITDIALOG.
QuestionState* stateOf(HWND dlg) {
    return reinterpret_cast<QuestionState*>(GetWindowLongPtrW(dlg, DWLP_USER));
}

// A dialog procedure's answer to a message that wants one.
INT_PTR answer(HWND dlg, LRESULT result) {
    SetWindowLongPtrW(dlg, DWLP_MSGRESULT, result);
    return TRUE;
}

INT_PTR OnInitDialog(HWND dlg, QuestionState& state) {
    SetWindowLongPtrW(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(&state));
    // Windows 10 rescales a dialog's template layout and font on a DPI change
    // by itself; this box lays itself out.
    if (state.system->setDialogDpiChangeBehavior)
        state.system->setDialogDpiChangeBehavior(dlg, kDialogDpiChangeAll, kDialogDpiChangeAll);
    setTexts(dlg, *state.desc);
    const SIZE size = layOut(dlg, state);
    const RECT& work = state.work;
    SetWindowPos(dlg, nullptr, work.left + (work.right - work.left - size.cx) / 2,
                 work.top + (work.bottom - work.top - size.cy) / 2, size.cx, size.cy, SWP_NOZORDER);
    // On top like the fish it stands for.
    SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(dlg);
    return TRUE;  // focus to the default button, Yes
}

// Asked before a move onto a monitor of `dpi`: the size the box will have
// there, so that the rectangle WM_DPICHANGED suggests is that size.
INT_PTR OnGetDpiScaledSize(HWND dlg, const QuestionState* known, int dpi, SIZE& size) {
    if (!known) return FALSE;
    const QuestionState& state = *known;
    const Font font(state.desc->font, dpi, *state.system);
    size = frameSize(dlg, measure(dlg, *state.desc, font.handle(), dpi).client, dpi, *state.system);
    return answer(dlg, TRUE);
}

// Moved onto a monitor of another DPI: laid out anew for it, in the
// rectangle the system suggests (never smaller than the new layout needs).
// The box laid out for the fish's monitor before it moved there already has
// that DPI's layout and keeps its place.
INT_PTR OnDpiChanged(HWND dlg, QuestionState* known, int dpi, const RECT& suggested) {
    if (!known || dpi == known->dpi) return answer(dlg, 0);
    QuestionState& state = *known;
    auto font = std::make_unique<Font>(state.desc->font, dpi, *state.system);
    std::swap(state.font, font);
    state.dpi = dpi;
    const SIZE size = layOut(dlg, state);
    SetWindowPos(dlg, nullptr, suggested.left, suggested.top,
                 std::max<int>(size.cx, suggested.right - suggested.left),
                 std::max<int>(size.cy, suggested.bottom - suggested.top),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return answer(dlg, 0);
}

// Only the two buttons answer; Esc (IDCANCEL) leaves the box open, as in a
// yes/no message box.
INT_PTR OnCommand(HWND dlg, int id) {
    if (id == IDYES || id == IDNO) EndDialog(dlg, id);
    return TRUE;
}

INT_PTR CALLBACK QuestionProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG: return OnInitDialog(dlg, *reinterpret_cast<QuestionState*>(lp));
    case WM_GETDPISCALEDSIZE:
        return OnGetDpiScaledSize(dlg, stateOf(dlg), static_cast<int>(wp),
                                  *reinterpret_cast<SIZE*>(lp));
    case WM_DPICHANGED:
        return OnDpiChanged(dlg, stateOf(dlg), HIWORD(wp), *reinterpret_cast<const RECT*>(lp));
    case WM_COMMAND: return OnCommand(dlg, LOWORD(wp));
    default: return FALSE;
    }
}

}  // namespace

QuestionBox::QuestionBox(HINSTANCE instance, const DpiFunctions& system)
    : instance_(instance), system_(system) {}

bool QuestionBox::ask(HWND owner, HWND over, const QuestionDesc& question) {
    if (!over) over = owner;
    const int dpi = dpiOf(over, system_);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(over, MONITOR_DEFAULTTONEAREST), &monitor);
    QuestionState state{&question, &system_, std::make_unique<Font>(question.font, dpi, system_),
                        dpi, monitor.rcWork};
    const INT_PTR answer = DialogBoxParamW(instance_, MAKEINTRESOURCEW(IDD_QUESTION), owner,
                                           QuestionProc, reinterpret_cast<LPARAM>(&state));
    return answer == IDYES;
}

}  // namespace kw::win32
