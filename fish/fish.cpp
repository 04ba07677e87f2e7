#include "fish/fish.h"

#include <random>

namespace kw {

Fish::Fish(Platform& platform, const Settings& settings, std::function<void()> showSettings)
    : timer([&platform](unsigned ms) { platform.timerStart(ms); },
            [&platform] { platform.timerStop(); }),
      platform_(platform), settings_(settings), showSettings_(std::move(showSettings)),
      pictures_(builtInPictures()) {}

std::string Fish::create() {
    drawOneOfThree = [rng = std::mt19937(platform_.clockSeed())]() mutable {
        return std::uniform_int_distribution<int>(0, 2)(rng);
    };
    // Every frame is one picture of the window's size, drawn in one piece, so
    // a pose change never flickers.
    scale_ = platform_.screenScaleAt({0, 0});
    std::string failure = platform_.fishCreate(
        std::string(kAppName), buildFrames(pictures_, scale_), translated(kFishMenu));
    if (!failure.empty()) return failure;
    // Aimed right and down, but showing the resting pose facing left: the
    // first tick re-aims at the pointer anyway, as the corner is an arc end.
    flight_ = Flight({0, 0}, true, true);
    platform_.fishMove(0, 0);
    setPose(Pose::FacingLeft);
    if (settings_.noTaskTray == 0) {
        platform_.trayShow(std::string(kAppName));
        trayIconShown_ = true;
    }
    // The period is still the timer's first 1,000 ms.
    timer.setEnabled(true);
    return {};
}

void Fish::destroy() {
    if (!trayIconShown_) return;
    platform_.trayHide();
    trayIconShown_ = false;
}

void Fish::setPose(Pose pose) { show(pose, sleepMarkShown_); }

// A pose or mark change that leaves the picture as it is costs nothing.
void Fish::show(Pose pose, bool sleepMarkShown) {
    pose_ = pose;
    sleepMarkShown_ = sleepMarkShown;
    const int frame = frameIndex(pose_, sleepMarkShown_);
    if (frame == shownFrame_) return;
    shownFrame_ = frame;
    platform_.fishShowFrame(frame);
}

// On a screen of another scale the fish takes that scale: the same frames
// enlarged anew, the same pose shown.
void Fish::followScreenScale() {
    const int k = platform_.screenScaleAt(flight_.corner());
    if (k == scale_) return;
    scale_ = k;
    platform_.fishSetFrames(buildFrames(pictures_, k));
    shownFrame_ = -1;
    show(pose_, sleepMarkShown_);
}

}  // namespace kw
