// The Windows program's entry point.
#include "app/app.h"
#include "win32_platform.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    kw::win32::Win32Platform platform(instance);
    kw::App app(platform);
    platform.setEvents(&app);
    return app.run();
}
