// The user's display language, as Windows reports it.
#include "win32_platform.h"

#include "win32_text.h"

namespace kw::win32 {

std::vector<std::string> Win32Platform::preferredLanguages() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name,
                         LOCALE_NAME_MAX_LENGTH, 0) == 0)
        return {};
    return {utf8(name)};
}

}  // namespace kw::win32
