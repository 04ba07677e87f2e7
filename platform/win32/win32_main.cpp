// The Windows program's entry point.
#include <cstdlib>

#include "app/app.h"
#include "win32_platform.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    kw::win32::Win32Platform platform(instance);
    kw::App app(platform);
    platform.setEvents(&app);
    return app.run();
}

// The library's default handler for an uncaught exception prints the
// exception's demangled type name, which links the whole C++ demangler into
// the exe. The program catches every error in its event dispatch, so an
// uncaught one can only end it: do that without the demangler.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
