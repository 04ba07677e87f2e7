#include "fish/pictures.h"

#include <algorithm>

#include "res/embedded.h"

namespace kw {

namespace {

Image decodeOrBlank(std::string_view bmp, int w, int h) {
    if (auto img = decodeBmp(bmp)) return *img;
    return Image(w, h);
}

}  // namespace

const Pictures& builtInPictures() {
    static const Pictures pictures{
        {{
            decodeOrBlank(res::kFishL, 66, kFishHeight),
            decodeOrBlank(res::kFishR, 66, kFishHeight),
            decodeOrBlank(res::kFishLS, 66, kFishHeight),
            decodeOrBlank(res::kFishRS, kFishWidth, kFishHeight),
        }},
        decodeOrBlank(res::kZzz, 29, 11),
    };
    return pictures;
}

Rect zzzRect(const Pictures& pictures) {
    return {16, 16, std::min(pictures.zzz.width, kZzzMaxWidth),
            std::min(pictures.zzz.height, kZzzMaxHeight)};
}

std::vector<Image> buildFrames(const Pictures& pictures) {
    const Rect mark = zzzRect(pictures);
    std::vector<Image> frames;
    for (const Image& pose : pictures.poses) {
        Image frame(kFishWidth, kFishHeight);
        drawTransparent(frame, pose, 0, 0, kFishWidth, kFishHeight);
        frames.push_back(frame);
        drawTransparent(frame, pictures.zzz, mark.x, mark.y, mark.w, mark.h);
        frames.push_back(frame);
    }
    return frames;
}

}  // namespace kw
