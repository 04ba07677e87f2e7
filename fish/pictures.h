// The fish's pictures and the frames the fish window shows.
//
// A frame is what the window looks like: the pose drawn at the window's
// top-left corner at its natural size, and, while the fish sleeps, the sleep
// mark drawn over it at (16, 16), cut to 30×10. Every frame is prepared once.
#pragma once

#include <array>
#include <vector>

#include "ui/forms.h"
#include "ui/image.h"

namespace kw {

enum class Pose { FishL, FishR, FishLS, FishRS };

inline constexpr int kFishWidth = 79;   // the widest pose, FishRS
inline constexpr int kFishHeight = 61;
inline constexpr Rect kMoveFishRect{0, 0, kFishWidth, kFishHeight};
// The mark's control: sized to its picture, at most 30 wide and 10 high.
inline constexpr int kZzzMaxWidth = 30;
inline constexpr int kZzzMaxHeight = 10;

struct Pictures {
    std::array<Image, 4> poses;  // indexed by Pose
    Image zzz;
};

// The pictures built into the program.
const Pictures& builtInPictures();

// The mark's control rectangle in the window.
Rect zzzRect(const Pictures& pictures);

inline int frameIndex(Pose pose, bool zzzShown) {
    return static_cast<int>(pose) * 2 + (zzzShown ? 1 : 0);
}
std::vector<Image> buildFrames(const Pictures& pictures);

}  // namespace kw
