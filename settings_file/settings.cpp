#include "settings_file/settings.h"

#include <algorithm>

#include "settings_file/ini_file.h"

namespace kw {

Settings Settings::load(FileStore& store, const std::string& path) {
    const std::string text = iniText(store.readFile(path));
    const auto read = [&text](std::string_view section, std::string_view key, std::int32_t def) {
        return low16(readInteger(text, section, key, def));
    };
    Settings s;
    s.noTaskTray = read("Unit", "NoTaskTray", 0);
    s.doubleExe = read("Unit", "DoubleExe", 0);
    s.dblClickDead = read("Fish", "DblClickDead", 0);
    s.notStop = read("Fish", "NotStop", 0);
    // A period of 0 would stop the timer for good: the fish would never fly.
    const std::uint16_t interval = read("Fish", "Intvl", kDefaultInterval);
    s.interval = interval == 0 ? kDefaultInterval : std::min<std::uint16_t>(interval, kSlowestInterval);
    return s;
}

void Settings::save(FileStore& store, const std::string& path) const {
    IniFile(store, path).writeIntegers({
        {"Unit", "NoTaskTray", noTaskTray},
        {"Unit", "DoubleExe", doubleExe},
        {"Fish", "DblClickDead", dblClickDead},
        {"Fish", "NotStop", notStop},
        {"Fish", "Intvl", interval},
    });
}

}  // namespace kw
