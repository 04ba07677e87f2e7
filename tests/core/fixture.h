// A created fish and settings form on the fake platform.
#pragma once

#include <memory>

#include "app/app.h"
#include "tests/support/fake_platform.h"

namespace kw::test {

struct AppFixture {
    FakePlatform platform;
    std::unique_ptr<App> app;
    std::deque<int> draws;    // scripted draws; 0 when empty
    Point pointer{500, 300};  // where the ticks find the pointer

    // Starts up to the loop with `ini` as the settings file.
    explicit AppFixture(const std::string& ini = "") {
        if (!ini.empty()) platform.files[platform.path] = ini;
        app = std::make_unique<App>(platform);
        app->start();
        app->fish().drawOneOfThree = [this] {
            if (draws.empty()) return 0;
            const int r = draws.front();
            draws.pop_front();
            return r;
        };
    }
    Fish& fish() { return app->fish(); }
    SettingsForm& settingsForm() { return app->settingsForm(); }
    Settings& settings() { return app->settings(); }
    // A tick as the fish gets it, also while its timer does not tick.
    void tick() { fish().tick(pointer); }
};

}  // namespace kw::test
