// The program's six settings: loaded once at start-up, edited by the
// settings window, saved in one replace of the file.
//
// Each value is kept as the file gave it, cut to its low 16 bits, so that a
// value the program does not know (2 for a switch) is saved back unchanged.
// A switch is on when its value is exactly 1 (`isOn`); what a value other
// than 0 or 1 means elsewhere is for the code that reads it.
//
// One row per setting (kSettingRows) says where it lives in the file and the
// rule that shapes the value read; its default is its field's initializer.
// Load and save walk the rows; the settings window's form names the field
// each of its controls shows (ui/forms.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "settings_file/file_store.h"

namespace kw {

// The movement period's range as the speed bar offers it, in ms.
inline constexpr int kFastestInterval = 10;
inline constexpr int kSlowestInterval = 40;
inline constexpr std::uint16_t kDefaultInterval = 25;

struct Settings {
    // [Unit]
    std::uint16_t noTaskTray = 0;  // NoTaskTray: 0 = tray icon, no taskbar button
    std::uint16_t doubleExe = 0;   // DoubleExe: non-zero = several copies may run
    // [Fish]
    std::uint16_t dblClickDead = 0;             // DblClickDead: 1 = a double-click quits at once
    std::uint16_t notStop = 0;                  // NotStop: 0 = the fish stops at arc ends
    std::uint16_t interval = kDefaultInterval;  // Intvl: movement period in ms
    // FullScreenHide: 1 = out of sight while a full-screen window has the focus
    std::uint16_t fullScreenHide = 1;

    // Reads the file; anything missing or malformed gives the default, and
    // each row's rule shapes what was read.
    static Settings load(FileStore& store, const std::string& path);
    // Writes, in the rows' order and in one replace of the file, each
    // setting that differs from `asRead` (what this copy read from the file
    // or last saved to it) and each one the file holds no number for. Every
    // other value and line stays as the file has it: another copy of the
    // program sharing the file keeps its own changes, and a value the load
    // shaped is not written back in its new shape. Throws IniWriteError when
    // refused; the file is then as it was.
    void save(FileStore& store, const std::string& path, const Settings& asRead) const;

    friend bool operator==(const Settings&, const Settings&) = default;
};

// What is done to a value read from the file (its low 16 bits) before it is
// kept.
enum class ValueRule {
    AsRead,  // kept as it is
    // A movement period: one slower than the speed bar allows is its slowest;
    // a faster one is kept as it is, except 0, which would stop the fish for
    // good: that one is the default.
    Period,
};

struct SettingRow {
    std::string_view section;
    std::string_view key;
    std::uint16_t Settings::*field;
    ValueRule rule = ValueRule::AsRead;
};

// In the order a save writes them.
inline constexpr SettingRow kSettingRows[] = {
    {"Unit", "NoTaskTray", &Settings::noTaskTray},
    {"Unit", "DoubleExe", &Settings::doubleExe},
    {"Fish", "DblClickDead", &Settings::dblClickDead},
    {"Fish", "NotStop", &Settings::notStop},
    {"Fish", "Intvl", &Settings::interval, ValueRule::Period},
    {"Fish", "FullScreenHide", &Settings::fullScreenHide},
};

inline bool isOn(std::uint16_t value) { return value == 1; }

}  // namespace kw
