/*
 * Supplies windows with the application's icons, registers their classes and creates message-only
 * windows. loadAppIcons yields the icons that registerWindowClass stores in a class;
 * setWindowIcons then overrides them on one window with icons sized for its DPI. Those per-window
 * icons belong to the code here: a subclass procedure destroys them when the window goes, while
 * class icons are left alone.
 */
#include "platform/win32/win32_window.h"

#include <commctrl.h>

#include "platform/win32/resource_ids.h"
#include "platform/win32/win32_system_function.h"

namespace kw::win32 {

namespace {

constexpr int kLimSmall = 0;  // LIM_SMALL
constexpr int kLimLarge = 1;  // LIM_LARGE
constexpr UINT_PTR kIconsSubclass = 1;

HICON loadAt(HINSTANCE instance, int cx, int cy) {
    return static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, cx, cy, 0));
}

// LoadIconMetric scales a larger image down where the file lacks the size,
// which stays sharp where LoadImage would blow a smaller one up.
HICON metricIcon(HINSTANCE instance, int metric, int cxIndex, int cyIndex, const IconCalls& calls) {
    HICON icon = nullptr;
    // A missing function, a failed call and a null icon all end in loadAt below.
    if (calls.loadIconMetric &&
        SUCCEEDED(calls.loadIconMetric(instance, MAKEINTRESOURCEW(IDI_APP), metric, &icon)) && icon)
        return icon;
    return loadAt(instance, GetSystemMetrics(cxIndex), GetSystemMetrics(cyIndex));
}

// Windows destroys no icon given with WM_SETICON: the one replaced is ours.
void replaceIcon(HWND hwnd, WPARAM which, HICON icon) {
    const LRESULT old = SendMessageW(hwnd, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
    if (old) DestroyIcon(reinterpret_cast<HICON>(old));
}

LRESULT CALLBACK iconsGoWithWindow(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                   DWORD_PTR) {
    // WM_NCDESTROY is the last message a window gets. Setting a null icon makes WM_SETICON return
    // the current one, which replaceIcon then destroys.
    if (msg == WM_NCDESTROY) {
        replaceIcon(hwnd, ICON_BIG, nullptr);
        replaceIcon(hwnd, ICON_SMALL, nullptr);
        RemoveWindowSubclass(hwnd, iconsGoWithWindow, id);
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace

IconCalls IconCalls::system() {
    // The lookup runs once, on the first call; later calls copy the same table.
    static const IconCalls calls{
        systemFunction<decltype(IconCalls::loadIconMetric)>(L"comctl32.dll", "LoadIconMetric"),
        systemDpiFunctions()};
    return calls;
}

AppIcons loadAppIcons(HINSTANCE instance, const IconCalls& calls) {
    AppIcons icons;
    icons.icon = metricIcon(instance, kLimLarge, SM_CXICON, SM_CYICON, calls);
    icons.smallIcon = metricIcon(instance, kLimSmall, SM_CXSMICON, SM_CYSMICON, calls);
    if (!icons.icon) icons.icon = LoadIconW(nullptr, IDI_APPLICATION);
    // Both members can now hold one handle, and it may be the shared stock icon, so a caller must
    // not destroy them one by one.
    if (!icons.smallIcon) icons.smallIcon = icons.icon;
    return icons;
}

void setWindowIcons(HWND hwnd, int dpi, const IconCalls& calls) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const auto side = [&](int index) { return systemMetricForDpi(index, dpi, calls.dpi); };
    HICON big = loadAt(instance, side(SM_CXICON), side(SM_CYICON));
    // Both sizes are loaded before the window is touched, so a failure leaves it unchanged.
    HICON small = loadAt(instance, side(SM_CXSMICON), side(SM_CYSMICON));
    // A build without the artwork keeps the class's icons.
    if (!big || !small) {
        if (big) DestroyIcon(big);
        if (small) DestroyIcon(small);
        return;
    }
    // Setting the same procedure and id again only updates the existing subclass, so repeated
    // calls, as after a DPI change, never stack hooks.
    SetWindowSubclass(hwnd, iconsGoWithWindow, kIconsSubclass, 0);
    replaceIcon(hwnd, ICON_BIG, big);
    replaceIcon(hwnd, ICON_SMALL, small);
}

void registerWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC proc,
                         const AppIcons& icons, UINT style, HBRUSH background) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hIcon = icons.icon;
    wc.hIconSm = icons.smallIcon;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

HWND createMessageWindow(HINSTANCE instance, const wchar_t* className, void* object) {
    return CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                           object);
}

}  // namespace kw::win32
