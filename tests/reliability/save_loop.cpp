// Saves the six settings over and over, the way the settings window's OK
// does, through the Linux build's own file code. Killed at random moments by
// kill_save_test.py, which then checks what is on disk.
//
// Usage: save_loop PATH [ROUNDS]   (ROUNDS 0: until killed)
// Exit: 0 after ROUNDS rounds, 3 when a write was refused.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/linux/posix/posix_files.h"
#include "settings_file/ini_file.h"
#include "settings_file/settings.h"
#include "ui/messages.h"

namespace {

class PosixStore : public kw::FileStore {
public:
    kw::FileRead readFile(const std::string& path) override {
        return kw::posix::readWholeFile(path);
    }
    kw::FileProblem replaceFile(const std::string& path, const std::string& bytes) override {
        return kw::posix::replaceWholeFile(path, bytes);
    }
    const char* newline() const override { return "\n"; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const long rounds = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 0;
    PosixStore store;
    try {
        const kw::Settings even{0, 0, 0, 0, 10, 0};
        const kw::Settings odd{1, 1, 1, 1, 40, 1};
        for (long i = 0; rounds == 0 || i < rounds; ++i) {
            // Each round changes all six.
            if (i % 2)
                odd.save(store, argv[1], even);
            else
                even.save(store, argv[1], odd);
        }
    } catch (const kw::IniWriteError& e) {
        // What the error box would say.
        std::fprintf(stderr, "%s\n", kw::cannotWriteText(e.path(), e.why()).c_str());
        return 3;
    }
    return 0;
}
