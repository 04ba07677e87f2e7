#include "fish/fish_window.h"

#include <random>

namespace kw {

FishWindow::FishWindow(Platform& platform, const Settings& settings,
                       std::function<void()> showSettings)
    : timer([&platform](unsigned ms) { platform.timerStart(ms); },
            [&platform] { platform.timerStop(); }),
      platform_(platform),
      settings_(settings),
      showSettings_(std::move(showSettings)),
      pictures_(builtInPictures()) {}

bool FishWindow::create() {
    drawOneOfThree = [rng = std::mt19937(platform_.clockSeed())]() mutable {
        return std::uniform_int_distribution<int>(0, 2)(rng);
    };
    // Every frame is one picture of the window's size, drawn in one piece, so
    // a pose change never flickers.
    scale_ = platform_.screenScaleAt({0, 0});
    if (!platform_.fishCreate(std::string(kAppName), buildFrames(pictures_, scale_),
                              translated(kFishMenu)))
        return false;
    left_ = 0;
    top_ = 0;
    platform_.fishMove(0, 0);
    // Aimed right and down, but showing the resting pose facing left: the
    // first tick re-aims at the cursor anyway, as the corner is an arc end.
    facingRight = true;
    driftingDown = true;
    setPose(Pose::FacingLeft);
    if (settings_.noTaskTray == 0) {
        platform_.trayShow(std::string(kAppName));
        trayIconShown_ = true;
    }
    // The period is still the timer's first 1,000 ms.
    timer.setEnabled(true);
    return true;
}

void FishWindow::destroy() {
    if (!trayIconShown_) return;
    platform_.trayHide();
    trayIconShown_ = false;
}

void FishWindow::setPose(Pose pose) { show(pose, sleepMarkShown_); }

// A pose or mark change that leaves the picture as it is costs nothing.
void FishWindow::show(Pose pose, bool sleepMarkShown) {
    pose_ = pose;
    sleepMarkShown_ = sleepMarkShown;
    const int frame = frameIndex(pose_, sleepMarkShown_);
    if (frame == shownFrame_) return;
    shownFrame_ = frame;
    platform_.fishShowFrame(frame);
}

// On a screen of another scale the fish takes that scale: the same frames
// enlarged anew, the same pose shown.
void FishWindow::followScreenScale() {
    const int k = platform_.screenScaleAt({left_, top_});
    if (k == scale_) return;
    scale_ = k;
    platform_.fishSetFrames(buildFrames(pictures_, k));
    shownFrame_ = -1;
    show(pose_, sleepMarkShown_);
}

void FishWindow::moveTo(int left, int top) {
    if (left == left_ && top == top_) return;
    left_ = left;
    top_ = top;
    platform_.fishMove(left, top);
}

}  // namespace kw
