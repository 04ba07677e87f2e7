// Saves the five settings over and over, the way the settings window's OK
// does, through the Linux build's own file code. Killed at random moments by
// kill_save_test.py, which then checks what is on disk.
//
// Usage: save_loop PATH [ROUNDS]   (ROUNDS 0: until killed)
// Exit: 0 after ROUNDS rounds, 3 when a write was refused.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/qt/qt_files.h"
#include "settings_file/ini_file.h"

namespace {

class PosixStore : public kw::FileStore {
public:
    kw::FileRead readFile(const std::string& path) override { return kw::qt::readWholeFile(path); }
    bool replaceFile(const std::string& path, const std::string& bytes) override {
        return kw::qt::replaceWholeFile(path, bytes);
    }
    const char* newline() const override { return "\n"; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const long rounds = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 0;
    PosixStore store;
    kw::IniFile ini(store, argv[1]);
    try {
        for (long i = 0; rounds == 0 || i < rounds; ++i) {
            const int v = static_cast<int>(i % 2);
            ini.WriteInteger("Unit", "NoTaskTray", v);
            ini.WriteInteger("Unit", "DoubleExe", v);
            ini.WriteInteger("Fish", "DblClickDead", v);
            ini.WriteInteger("Fish", "NotStop", v);
            ini.WriteInteger("Fish", "Intvl", 10 + 30 * v);
        }
    } catch (const kw::IniWriteError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
    return 0;
}
