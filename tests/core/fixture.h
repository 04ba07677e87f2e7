// A created fish window and settings window on the fake platform.
#pragma once

#include <memory>

#include "app/app.h"
#include "fake_platform.h"

namespace kw::test {

struct AppFixture {
    FakePlatform platform;
    std::unique_ptr<App> app;
    std::deque<int> draws;  // scripted draws; 0 when empty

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
    FishWindow& fish() { return app->fish(); }
    SettingsWindow& settingsWindow() { return app->settingsWindow(); }
    Settings& settings() { return app->settings(); }
    void tick() { fish().tick(); }
};

}  // namespace kw::test
