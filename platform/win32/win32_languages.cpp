/*
 * Gives the user's display language as a list of one locale name.
 */
#include "platform/win32/win32_languages.h"

#include <windows.h>

#include "platform/win32/win32_text.h"

namespace kw::win32 {

std::vector<std::string> userLanguages() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    // Zero means no name was found: the list stays empty.
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name,
                         LOCALE_NAME_MAX_LENGTH, 0) == 0)
        return {};
    return {utf8(name)};
}

}  // namespace kw::win32
