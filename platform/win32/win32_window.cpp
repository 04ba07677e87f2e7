#include "platform/win32/win32_window.h"

#include "platform/win32/resource_ids.h"

namespace kw::win32 {

AppIcons loadAppIcons(HINSTANCE instance) {
    AppIcons icons;
    icons.icon =
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    icons.smallIcon =
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, 16, 16, 0));
    if (!icons.icon) icons.icon = LoadIconW(nullptr, IDI_APPLICATION);
    if (!icons.smallIcon) icons.smallIcon = icons.icon;
    return icons;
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
