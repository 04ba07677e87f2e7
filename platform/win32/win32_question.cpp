#include "platform/win32/win32_question.h"

#include <algorithm>

#include "platform/win32/resource_ids.h"
#include "platform/win32/win32_dpi.h"
#include "platform/win32/win32_text.h"

namespace kw::win32 {

namespace {

struct QuestionState {
    const QuestionDesc* desc;
    HFONT font;
    int dpi;
    RECT work;  // centred on this work area
};

constexpr int kQuestionIcon = 32514;  // OIC_QUES

SIZE textSize(HWND hwnd, HFONT font, const std::wstring& text) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return {r.right - r.left, r.bottom - r.top};
}

// Lays the box out in pixels for the font in use and the DPI: icon left,
// text right of it, the two buttons centred below.
void layOut(HWND dlg, const QuestionState& state) {
    const QuestionDesc& q = *state.desc;
    const HFONT font = state.font;
    const int dpi = state.dpi;
    const int kMargin = scaledForDpi(12, dpi), kIcon = scaledForDpi(32, dpi),
              kGap = scaledForDpi(12, dpi), kButtonW = scaledForDpi(88, dpi),
              kButtonH = scaledForDpi(26, dpi), kButtonGap = scaledForDpi(8, dpi);
    const std::wstring text = wide(q.text);
    const SIZE ts = textSize(dlg, font, text);
    const int textH = std::max<int>(ts.cy, 1);
    const int top = kMargin + std::max(0, (kIcon - textH) / 2);
    const int clientW = std::max<int>(kMargin + kIcon + kGap + ts.cx + kMargin * 2,
                                      kButtonW * 2 + kButtonGap + kMargin * 2);
    const int buttonsY = kMargin + std::max<int>(kIcon, textH) + kMargin + scaledForDpi(4, dpi);
    const int clientH = buttonsY + kButtonH + kMargin;

    SetWindowTextW(dlg, wide(q.caption).c_str());
    SetDlgItemTextW(dlg, IDC_QUESTION_TEXT, text.c_str());
    SetDlgItemTextW(dlg, IDYES, wide(q.yes).c_str());
    SetDlgItemTextW(dlg, IDNO, wide(q.no).c_str());
    for (int id : {IDC_QUESTION_TEXT, IDYES, IDNO})
        SendDlgItemMessageW(dlg, id, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The system's question icon drawn at the DPI's size, not stretched.
    const HANDLE icon =
        LoadImageW(nullptr, MAKEINTRESOURCEW(kQuestionIcon), IMAGE_ICON, kIcon, kIcon, LR_SHARED);
    SendDlgItemMessageW(dlg, IDC_QUESTION_ICON, STM_SETICON,
                        reinterpret_cast<WPARAM>(icon ? icon : LoadIconW(nullptr, IDI_QUESTION)),
                        0);

    MoveWindow(GetDlgItem(dlg, IDC_QUESTION_ICON), kMargin, kMargin, kIcon, kIcon, FALSE);
    MoveWindow(GetDlgItem(dlg, IDC_QUESTION_TEXT), kMargin + kIcon + kGap, top,
               ts.cx + scaledForDpi(4, dpi), textH, FALSE);
    const int buttonsX = (clientW - (kButtonW * 2 + kButtonGap)) / 2;
    MoveWindow(GetDlgItem(dlg, IDYES), buttonsX, buttonsY, kButtonW, kButtonH, FALSE);
    MoveWindow(GetDlgItem(dlg, IDNO), buttonsX + kButtonW + kButtonGap, buttonsY, kButtonW,
               kButtonH, FALSE);

    RECT r{0, 0, clientW, clientH};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(dlg, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dlg, GWL_EXSTYLE)));
    const int w = r.right - r.left, h = r.bottom - r.top;
    const RECT& work = state.work;
    SetWindowPos(dlg, nullptr, work.left + (work.right - work.left - w) / 2,
                 work.top + (work.bottom - work.top - h) / 2, w, h, SWP_NOZORDER);
}

INT_PTR CALLBACK QuestionProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG: {
        layOut(dlg, *reinterpret_cast<QuestionState*>(lp));
        // On top like the fish it stands for.
        SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(dlg);
        return TRUE;  // focus to the default button, Yes
    }
    // Laid out for the fish's monitor before it moves there: the DPI it
    // finds there is the one it was laid out for.
    case WM_DPICHANGED: return TRUE;
    case WM_COMMAND:
        // Only the two buttons answer; Esc (IDCANCEL) leaves the box open, as
        // in a yes/no message box.
        if (LOWORD(wp) == IDYES || LOWORD(wp) == IDNO) EndDialog(dlg, LOWORD(wp));
        return TRUE;
    default: return FALSE;
    }
}

}  // namespace

QuestionBox::QuestionBox(HINSTANCE instance) : instance_(instance) {}

bool QuestionBox::ask(HWND owner, HWND over, const QuestionDesc& question) {
    if (!over) over = owner;
    const int dpi = dpiOf(over);
    if (!font_ || fontDpi_ != dpi) {
        font_ = std::make_unique<Font>(question.font, dpi);
        fontDpi_ = dpi;
    }
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(over, MONITOR_DEFAULTTONEAREST), &monitor);
    QuestionState state{&question, font_->handle(), dpi, monitor.rcWork};
    const INT_PTR answer = DialogBoxParamW(instance_, MAKEINTRESOURCEW(IDD_QUESTION), owner,
                                           QuestionProc, reinterpret_cast<LPARAM>(&state));
    return answer == IDYES;
}

}  // namespace kw::win32
