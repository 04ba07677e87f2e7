// The fish's pictures and the frames the fish window shows.
//
// A frame is what the window looks like: the pose drawn at the window's
// top-left corner at its natural size, and, while the fish sleeps, the sleep
// mark drawn over it at (16, 16), cut to 30×10. Every frame is prepared once
// for each screen scale the fish meets: at scale k it is that frame enlarged
// k times pixel for pixel.
#pragma once

#include <array>
#include <vector>

#include "ui/geometry.h"
#include "ui/image.h"

namespace kw {

enum class Pose {
    FacingLeft,
    FacingRight,
    EyesClosed,  // facing left: the blink, and the sleeping face
    Punching,    // facing right, the glove thrust forward: the widest pose
};

inline constexpr int kFishWidth = 79;  // the widest pose, Punching
inline constexpr int kFishHeight = 61;
inline constexpr Rect kBodyRect{0, 0, kFishWidth, kFishHeight};
// The sleep mark's place: sized to its picture, at most 30 wide and 10 high.
inline constexpr int kSleepMarkMaxWidth = 30;
inline constexpr int kSleepMarkMaxHeight = 10;

struct Pictures {
    std::array<Image, 4> poses;  // indexed by Pose
    Image sleepMark;
};

// The pictures built into the program.
const Pictures& builtInPictures();

// The sleep mark's rectangle in the window.
Rect sleepMarkRect(const Pictures& pictures);

inline int frameIndex(Pose pose, bool sleepMarkShown) {
    return static_cast<int>(pose) * 2 + (sleepMarkShown ? 1 : 0);
}
std::vector<Image> buildFrames(const Pictures& pictures, int scale = 1);

}  // namespace kw
