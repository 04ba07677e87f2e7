/*
 * Decodes the embedded bitmaps once, on first use, and composes from them the enlarged frames, two
 * per pose, in the order frameIndex() counts on.
 */
#include "fish/pictures.h"

#include <algorithm>

#include "res/embedded.h"

namespace kw {

namespace {

Image decodeOrBlank(std::string_view bmp, int w, int h) {
    if (auto img = decodeBmp(bmp)) return *img;
    // A bitmap that fails to decode becomes an image of the expected size, so callers need no
    // error path.
    return Image(w, h);
}

}  // namespace

const Pictures& builtInPictures() {
    static const Pictures pictures{
        {{
            decodeOrBlank(res::kFishLeft, 66, kFishHeight),
            decodeOrBlank(res::kFishRight, 66, kFishHeight),
            decodeOrBlank(res::kFishEyesClosed, 66, kFishHeight),
            decodeOrBlank(res::kFishPunching, kFishWidth, kFishHeight),
        }},
        decodeOrBlank(res::kSleepMark, 29, 11),
    };
    return pictures;
}

Rect sleepMarkRect(const Pictures& pictures) {
    // A 29×11 mark gives 29×10: only its height exceeds the limit.
    return {16, 16, std::min(pictures.sleepMark.width, kSleepMarkMaxWidth),
            std::min(pictures.sleepMark.height, kSleepMarkMaxHeight)};
}

std::vector<Image> buildFrames(const Pictures& pictures, int scale) {
    const Rect mark = sleepMarkRect(pictures);
    std::vector<Image> frames;
    for (const Image& pose : pictures.poses) {
        Image frame(kFishWidth, kFishHeight);
        drawTransparent(frame, pose, 0, 0, kFishWidth, kFishHeight);
        frames.push_back(enlarged(frame, scale));
        // Must follow the plain frame's push, as both use one canvas: Punching (3) lands at 6
        // plain, 7 marked.
        drawTransparent(frame, pictures.sleepMark, mark.x, mark.y, mark.w, mark.h);
        frames.push_back(enlarged(frame, scale));
    }
    return frames;
}

}  // namespace kw
