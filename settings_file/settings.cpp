/*
 * Loads the settings from an INI file and saves them back. The rows of kSettingRows drive both
 * directions, tying each section and key to a member and its rule, so load and save cover the same
 * values.
 */
#include "settings_file/settings.h"

#include <algorithm>
#include <vector>

#include "settings_file/ini_file.h"

namespace kw {

namespace {

std::uint16_t shaped(ValueRule rule, std::uint16_t value, std::uint16_t byDefault) {
    switch (rule) {
    case ValueRule::AsRead: break;
    case ValueRule::Period:
        // A period of 0 would stop the timer for good: the fish would never fly.
        if (value == 0) return byDefault;
        return std::min<std::uint16_t>(value, kSlowestInterval);
    }
    return value;
}

}  // namespace

Settings Settings::load(FileStore& store, const std::string& path) {
    const std::string text = iniText(store.readFile(path));
    const Settings defaults;
    Settings s;
    for (const SettingRow& row : kSettingRows) {
        const std::uint16_t byDefault = defaults.*row.field;
        // The cut to 16 bits comes before the rule: 65536 becomes 0, which a Period row then turns
        // into its default.
        s.*row.field =
            shaped(row.rule, low16(readInteger(text, row.section, row.key, byDefault)), byDefault);
    }
    return s;
}

void Settings::save(FileStore& store, const std::string& path, const Settings& asRead) const {
    std::vector<IniInteger> values;
    for (const SettingRow& row : kSettingRows) {
        // An unchanged value is written only where the file holds no integer, so an edit made
        // there since loading survives.
        const bool unchanged = this->*row.field == asRead.*row.field;
        values.push_back({row.section, row.key, this->*row.field, unchanged});
    }
    IniFile(store, path).writeIntegers(values);
}

}  // namespace kw
