// The settings window and the quit question made in this process from the
// declared forms, in English and in Japanese: every control holds its text
// in the font it was given, the client area holds every control, the frame
// is the one for the window's own DPI, and a move onto a monitor of another
// DPI lays them out anew. Wine has one DPI for every monitor: a window on a
// 200 % monitor of a 100 % system is shown through the DPI functions handed
// to the layer.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/win32/win32_dpi.h"
#include "platform/win32/win32_question.h"
#include "platform/win32/win32_settings_window.h"
#include "tests/e2e/windows/layer_check.h"
#include "ui/forms.h"
#include "ui/texts.h"

namespace {

using kw::win32::DpiFunctions;
using layer::check;

// ---- a 200 % monitor on a 100 % system, through the DPI functions ----

constexpr int kMonitorDpi = 192;
constexpr int kFakeMessageHeight = 15;  // the message font's height at 96 DPI, as the fake says

struct Seen {
    std::vector<UINT> frameDpis;  // AdjustWindowRectExForDpi's
    SIZE frame{};                 // the last window size it answered
    std::vector<UINT> fontDpis;   // SystemParametersInfoForDpi's
    HWND ownLayout = nullptr;     // the dialog whose DPI changes the dialog manager leaves alone
};
Seen g_seen;

UINT WINAPI windowOnMonitor(HWND) { return kMonitorDpi; }

HRESULT WINAPI monitorAt(HMONITOR, int, UINT* x, UINT* y) {
    *x = *y = kMonitorDpi;
    return S_OK;
}

// The system's frame at 96 DPI, doubled per 96 DPI more: what Windows draws.
BOOL WINAPI frameForDpi(RECT* r, DWORD style, BOOL menu, DWORD exStyle, UINT dpi) {
    g_seen.frameDpis.push_back(dpi);
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style, menu, exStyle);
    r->left += MulDiv(frame.left, dpi, 96);
    r->top += MulDiv(frame.top, dpi, 96);
    r->right += MulDiv(frame.right, dpi, 96);
    r->bottom += MulDiv(frame.bottom, dpi, 96);
    g_seen.frame = {r->right - r->left, r->bottom - r->top};
    return TRUE;
}

BOOL WINAPI metricsForDpi(UINT action, UINT size, void* data, UINT, UINT dpi) {
    if (action != SPI_GETNONCLIENTMETRICS || !SystemParametersInfoW(action, size, data, 0))
        return FALSE;
    g_seen.fontDpis.push_back(dpi);
    static_cast<NONCLIENTMETRICSW*>(data)->lfMessageFont.lfHeight =
        -MulDiv(kFakeMessageHeight, static_cast<int>(dpi), 96);
    return TRUE;
}

BOOL WINAPI dialogDpiBehavior(HWND dialog, int mask, int values) {
    if (mask == kw::win32::kDialogDpiChangeAll && values == mask) g_seen.ownLayout = dialog;
    return TRUE;
}

DpiFunctions onMonitorAt192() {
    DpiFunctions f = kw::win32::systemDpiFunctions();
    f.getDpiForWindow = windowOnMonitor;
    f.getDpiForMonitor = monitorAt;
    f.adjustWindowRectExForDpi = frameForDpi;
    f.systemParametersInfoForDpi = metricsForDpi;
    f.setDialogDpiChangeBehavior = dialogDpiBehavior;
    return f;
}

// Windows 7: none of the per-DPI functions.
DpiFunctions noDpiFunctions() { return {}; }

// ---- what a laid-out window must hold ----

std::wstring classOf(HWND h) {
    wchar_t name[64] = {};
    GetClassNameW(h, name, 64);
    return name;
}

std::wstring textOf(HWND h) {
    wchar_t text[256] = {};
    GetWindowTextW(h, text, 256);
    return text;
}

LOGFONTW fontOf(HWND control) {
    LOGFONTW lf{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    return lf;
}

RECT clientRectIn(HWND parent, HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The text's size in the font the control was given, as the control draws it.
SIZE drawnSize(HWND control, UINT flags) {
    const std::wstring text = textOf(control);
    HDC dc = GetDC(control);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | flags);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return {r.right - r.left, r.bottom - r.top};
}

bool sameRow(const RECT& a, const RECT& b) {
    const LONG middle = (a.top + a.bottom) / 2;
    return middle >= b.top && middle < b.bottom;
}

// Every child inside the client area, on no neighbour of its row, and as
// large as its text needs (a check box's also the box before it).
void checkHolds(HWND window, int dpi, const std::string& what) {
    RECT client{};
    GetClientRect(window, &client);
    std::vector<std::pair<HWND, RECT>> kids;
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        kids.emplace_back(c, clientRectIn(window, c));
    check(!kids.empty(), (what + ": has controls").c_str());
    for (const auto& [c, r] : kids) {
        const std::wstring text = textOf(c);
        std::string shown;
        for (wchar_t ch : text) shown += ch < 128 ? static_cast<char>(ch) : '?';
        const std::string name = what + ": \"" + shown + "\"";
        bool clear = true;
        for (const auto& [o, other] : kids) {
            RECT both{};
            if (o != c && sameRow(r, other) && IntersectRect(&both, &r, &other)) clear = false;
        }
        check(clear && r.left >= 0 && r.top >= 0 && r.right <= client.right &&
                  r.bottom <= client.bottom,
              (name + " inside the client area, clear of its row").c_str());
        const std::wstring cls = classOf(c);
        const LONG style = GetWindowLongW(c, GWL_STYLE);
        if (textOf(c).empty() || cls == TRACKBAR_CLASSW) continue;
        const bool isStatic = lstrcmpiW(cls.c_str(), L"Static") == 0;
        if (isStatic && (style & SS_TYPEMASK) == SS_ICON) continue;
        SIZE need = drawnSize(c, isStatic ? DT_NOPREFIX : 0);
        const LONG type = style & BS_TYPEMASK;
        if (!isStatic && (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX))
            need.cx += MulDiv(GetSystemMetrics(SM_CXMENUCHECK), dpi, 96);
        check(r.right - r.left >= need.cx && r.bottom - r.top >= need.cy,
              (name + " holds its text (" + std::to_string(r.right - r.left) + "x" +
               std::to_string(r.bottom - r.top) + " for " + std::to_string(need.cx) + "x" +
               std::to_string(need.cy) + ")")
                  .c_str());
    }
}

std::wstring messageFace() {
    NONCLIENTMETRICSW m{};
    m.cbSize = sizeof m;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
    return m.lfMessageFont.lfFaceName;
}

// Japanese texts keep the form's face and charset; any other language gets
// the system's message font.
void checkFont(HWND control, bool japanese, const std::string& what) {
    const LOGFONTW lf = fontOf(control);
    if (japanese)
        check(lf.lfCharSet == SHIFTJIS_CHARSET, (what + ": the Japanese font").c_str());
    else
        check(messageFace() == lf.lfFaceName && lf.lfCharSet != SHIFTJIS_CHARSET,
              (what + ": the system's message font").c_str());
}

// A WM_DPICHANGED as Windows sends it for a drag onto a monitor of `dpi`:
// after WM_GETDPISCALEDSIZE, or (before Windows 10 1703) with the window's
// rectangle scaled in proportion. The window takes the rectangle, never
// smaller than what it holds, and holds every control at the new DPI.
void moveToDpi(HWND window, int from, int dpi, bool askedForSize, const std::string& what) {
    RECT now{};
    GetWindowRect(window, &now);
    SIZE size{MulDiv(now.right - now.left, dpi, from), MulDiv(now.bottom - now.top, dpi, from)};
    if (askedForSize)
        check(SendMessageW(window, WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(&size)) != 0,
              (what + ": answers the size it wants at the new DPI").c_str());
    const RECT suggested{now.left + 10, now.top + 10, now.left + 10 + size.cx,
                         now.top + 10 + size.cy};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    RECT after{};
    GetWindowRect(window, &after);
    check(after.left == suggested.left && after.top == suggested.top,
          (what + ": at the suggested place").c_str());
    if (askedForSize)
        check(EqualRect(&after, &suggested), (what + ": takes the suggested rectangle").c_str());
    checkHolds(window, dpi, what + " at " + std::to_string(dpi) + " DPI");
}

// ---- the forms ----

// A form declared too tight for its texts: a check box narrower than its
// text, a label that grows into the track bar right of it, which pushes the
// button on its row.
kw::FormDesc tightForm() {
    using kw::ControlDesc, kw::ControlId, kw::ControlKind;
    kw::FontDesc translatedFont = kw::kJapaneseFont;
    translatedFont.systemFace = true;
    return {"Tight",
            120,
            64,
            translatedFont,
            {0, 10, 1},
            {
                {ControlId::NoTrayIconBox,
                 ControlKind::CheckBox,
                 {8, 0, 40, 25},
                 "A check box with a long text",
                 0},
                {ControlId::FasterCaption, ControlKind::Label, {8, 34, 10, 12}, "Faster", -1},
                {ControlId::SpeedBar, ControlKind::TrackBar, {20, 28, 50, 25}, "", 1},
                {ControlId::Ok, ControlKind::Button, {74, 30, 40, 25}, "Cancel it all", 2},
            }};
}

HWND shownSettings(kw::win32::SettingsWindow& window) {
    window.show();
    HWND found = nullptr;
    layer::pumpUntil([&] {
        found = FindWindowW(L"KettlewingSettings", nullptr);
        return found && IsWindowVisible(found);
    });
    return found;
}

int declaredClientWidth(const kw::FormDesc& form, int dpi) {
    return kw::win32::scaledForDpi(form.clientWidth, dpi);
}

void settingsCase(const char* language, kw::FormDesc form, const DpiFunctions& system, int dpi,
                  const std::string& what) {
    layer::NoEvents events;
    const bool japanese = std::string(language) == "ja_JP";
    kw::win32::SettingsWindow settings(GetModuleHandleW(nullptr), events, {}, nullptr, form,
                                       system);
    const HWND window = shownSettings(settings);
    check(window != nullptr, (what + ": shown").c_str());
    if (!window) return;
    checkHolds(window, dpi, what);
    checkFont(GetWindow(window, GW_CHILD), japanese, what);
    RECT client{};
    GetClientRect(window, &client);
    check(client.right >= declaredClientWidth(form, dpi),
          (what + ": at least the declared width").c_str());
}

void settingsWindow() {
    const int dpi = kw::win32::systemDpi();
    kw::useLanguages({"en_US"});
    settingsCase("en_US", kw::translated(kw::kSettingsForm), kw::win32::systemDpiFunctions(), dpi,
                 "settings in English");
    settingsCase("en_US", tightForm(), kw::win32::systemDpiFunctions(), dpi,
                 "a form too tight for its texts");
    settingsCase("en_US", kw::translated(kw::kSettingsForm), noDpiFunctions(), dpi,
                 "settings on Windows 7");
    kw::useLanguages({"ja_JP"});
    settingsCase("ja_JP", kw::translated(kw::kSettingsForm), kw::win32::systemDpiFunctions(), dpi,
                 "settings in Japanese");
    kw::useLanguages({"en_US"});
}

// On a 200 % monitor of a 100 % system: laid out, framed and given its font
// for 192 DPI; dragged onto a 100 % monitor and back.
void settingsOnAnotherMonitor() {
    kw::useLanguages({"en_US"});
    g_seen = {};
    layer::NoEvents events;
    kw::win32::SettingsWindow settings(GetModuleHandleW(nullptr), events, {}, nullptr,
                                       kw::translated(kw::kSettingsForm), onMonitorAt192());
    const HWND window = shownSettings(settings);
    check(window != nullptr, "settings at 192: shown");
    if (!window) return;
    RECT r{};
    GetWindowRect(window, &r);
    check(!g_seen.frameDpis.empty() && g_seen.frameDpis.back() == kMonitorDpi,
          "settings at 192: its frame is the one for 192 DPI");
    check(r.right - r.left == g_seen.frame.cx && r.bottom - r.top == g_seen.frame.cy,
          "settings at 192: the window has that frame's size");
    check(!g_seen.fontDpis.empty() && g_seen.fontDpis.back() == kMonitorDpi &&
              fontOf(GetWindow(window, GW_CHILD)).lfHeight ==
                  -MulDiv(kFakeMessageHeight, kMonitorDpi, 96),
          "settings at 192: the message font for 192 DPI");
    checkHolds(window, kMonitorDpi, "settings at 192");
    moveToDpi(window, kMonitorDpi, 96, true, "settings dragged onto 96");
    moveToDpi(window, 96, kMonitorDpi, false, "settings back onto 192, no size asked");
    moveToDpi(window, kMonitorDpi, 144, true, "settings onto 144");
}

// ---- the question, checked from a timer in its own modal loop ----

struct Asked {
    bool japanese = false;
    int dpi = 96;
    std::string what;
    bool moves = false;  // dragged onto other DPIs while open
    bool seen = false;
};
Asked g_asked;

BOOL CALLBACK OwnDialog(HWND h, LPARAM found) {
    if (classOf(h) == L"#32770" && IsWindowVisible(h)) *reinterpret_cast<HWND*>(found) = h;
    return TRUE;
}

void CALLBACK LookAtQuestion(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), OwnDialog, reinterpret_cast<LPARAM>(&box));
    if (!box) return;
    KillTimer(nullptr, timer);
    g_asked.seen = true;
    const std::string& what = g_asked.what;
    checkHolds(box, g_asked.dpi, what);
    checkFont(GetDlgItem(box, IDYES), g_asked.japanese, what);
    if (g_asked.moves) {
        check(g_seen.ownLayout == box,
              (what + ": the dialog manager leaves its DPI changes to it").c_str());
        moveToDpi(box, g_asked.dpi, 96, true, what + ", dragged onto 96");
        moveToDpi(box, 96, 144, false, what + ", onto 144, no size asked");
    }
    PostMessageW(box, WM_COMMAND, IDNO, 0);
}

HWND makeFish() {
    return layer::testWindow(L"KettlewingLayoutFish", DefWindowProcW, {100, 100, 180, 160});
}

// The question with buttons whose texts are longer than the usual width.
kw::QuestionDesc longAnswers() {
    kw::QuestionDesc q = kw::translated(kw::kQuitQuestion);
    q.yes = "&Yes, let the fish go home now";
    q.no = "&No, let it fly on";
    return q;
}

void askCase(const char* language, const DpiFunctions& system, int dpi, bool moves,
             const std::string& what, kw::QuestionDesc (*asked)() = nullptr) {
    kw::useLanguages({language});
    g_asked = {std::string(language) == "ja_JP", dpi, what, moves};
    const HWND fish = makeFish();
    kw::win32::QuestionBox box(GetModuleHandleW(nullptr), system);
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, LookAtQuestion);
    const bool yes = box.ask(nullptr, fish, asked ? asked() : kw::translated(kw::kQuitQuestion));
    KillTimer(nullptr, timer);
    check(g_asked.seen && !yes, (what + ": shown, answered No").c_str());
    DestroyWindow(fish);
}

void question() {
    const int dpi = kw::win32::systemDpi();
    askCase("en_US", kw::win32::systemDpiFunctions(), dpi, false, "question in English");
    askCase("ja_JP", kw::win32::systemDpiFunctions(), dpi, false, "question in Japanese");
    askCase("en_US", noDpiFunctions(), dpi, false, "question on Windows 7");
    askCase("en_US", kw::win32::systemDpiFunctions(), dpi, false, "question with long answers",
            longAnswers);
    g_seen = {};
    askCase("en_US", onMonitorAt192(), kMonitorDpi, true, "question at 192");
    check(!g_seen.frameDpis.empty() && g_seen.frameDpis.front() == kMonitorDpi,
          "question at 192: its frame is the one for 192 DPI");
    kw::useLanguages({"en_US"});
}

}  // namespace

namespace layer {

void layout(const std::wstring&) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    settingsWindow();
    settingsOnAnotherMonitor();
    question();
}

}  // namespace layer
