#include "settings_file/settings.h"

#include <algorithm>

#include "settings_file/ini_file.h"

namespace kw {

Settings Settings::load(FileStore& store, const std::string& path) {
    FileRead file = store.readFile(path);
    if (file.status != FileRead::Status::Ok) file.bytes.clear();
    const std::string_view text = file.bytes;
    const auto read = [text](std::string_view section, std::string_view key, std::int32_t def) {
        return low16(readInteger(text, section, key, def));
    };
    Settings s;
    s.noTaskTray = read("Unit", "NoTaskTray", 0);
    s.doubleExe = read("Unit", "DoubleExe", 0);
    s.dblClickDead = read("Fish", "DblClickDead", 0);
    s.notStop = read("Fish", "NotStop", 0);
    s.interval = std::min<std::uint16_t>(read("Fish", "Intvl", 25), kSlowestInterval);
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
