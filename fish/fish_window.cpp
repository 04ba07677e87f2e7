#include "fish/fish_window.h"

#include <random>

#include "settings_file/ini_file.h"

namespace kw {

TForm1::TForm1(Platform& platform, std::function<void()> showSettings)
    : Timer1([&platform](unsigned ms) { platform.timerStart(ms); },
             [&platform] { platform.timerStop(); }),
      platform_(platform),
      showSettings_(std::move(showSettings)),
      pictures_(builtInPictures()) {}

void TForm1::FormCreate() {
    // 1. the random generator, seeded from the clock
    Random3 = [rng = std::mt19937(platform_.clockSeed())]() mutable {
        return std::uniform_int_distribution<int>(0, 2)(rng);
    };
    // 2, 3. double-buffered painting of a window the size of MoveFish: every
    // frame is one picture of that size, drawn in one piece.
    platform_.fishCreate("Kettlewing", buildFrames(pictures_), kFishMenu);
    // 4. top-left corner of the screen
    left_ = 0;
    top_ = 0;
    platform_.fishMove(0, 0);
    // 5.
    MoveRight = 1;
    MoveDown = 1;
    // 6.
    setPose(Pose::FishL);
    // 7.
    {
        IniFile ini(platform_, platform_.settingsPath());
        NoTaskTray = low16(ini.ReadInteger("Unit", "NoTaskTray", 0));
        DblClickDead = low16(ini.ReadInteger("Fish", "DblClickDead", 0));
        NotStop = low16(ini.ReadInteger("Fish", "NotStop", 0));
        Intvl = low16(ini.ReadInteger("Fish", "Intvl", 25));
    }
    // 8.
    if (NoTaskTray == 0) AddTrayIcon();
    // 9. the period is still the component's 1,000 ms
    Timer1.setEnabled(true);
}

void TForm1::FormDestroy() { DeleteTrayIcon(); }

void TForm1::setPose(Pose pose) { show(pose, zzzVisible_); }

// A pose or mark change that leaves the picture as it is costs nothing.
void TForm1::show(Pose pose, bool zzzVisible) {
    pose_ = pose;
    zzzVisible_ = zzzVisible;
    const int frame = frameIndex(pose_, zzzVisible_);
    if (frame == shownFrame_) return;
    shownFrame_ = frame;
    platform_.fishShowFrame(frame);
}

void TForm1::moveTo(int left, int top) {
    if (left == left_ && top == top_) return;
    left_ = left;
    top_ = top;
    platform_.fishMove(left, top);
}

}  // namespace kw
