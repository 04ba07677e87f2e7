#include "platform/linux/posix/posix_languages.h"

#include <cstdlib>
#include <string_view>

namespace kw::posix {

namespace {

std::string_view env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::vector<std::string> userLanguages() {
    std::string_view messages;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        messages = env(name);
        if (!messages.empty()) break;
    }
    // Unlike gettext, LANGUAGE counts in the "C" locale too: a user who
    // names a language gets it.
    std::vector<std::string> out;
    std::string_view list = env("LANGUAGE");
    while (!list.empty()) {
        const auto colon = list.find(':');
        if (colon != 0) out.emplace_back(list.substr(0, colon));
        list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
    }
    if (!messages.empty()) out.emplace_back(messages);
    return out;
}

}  // namespace kw::posix
