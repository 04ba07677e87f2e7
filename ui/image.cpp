/*
 * Turns the bytes of an uncompressed 24-bit BMP into an Image of 0xRRGGBB pixels, and draws,
 * enlarges and outlines such images. Drawing and outlining both rely on Image::opaque to tell
 * which pixels count. The functions keep no state between calls; drawTransparent alone changes an
 * image it is given.
 */
#include "ui/image.h"

#include <algorithm>
#include <cstring>

namespace kw {

namespace {

// Does not check the size: the caller makes sure that at + 3 lies inside `b`. The bytes 01 02 00
// 00 give 0x0201, 513.
std::uint32_t le32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

std::uint16_t le16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}

}  // namespace

std::optional<Image> decodeBmp(std::string_view b) {
    constexpr std::size_t kFileHeader = 14;
    if (b.size() < kFileHeader + 40 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
    const std::uint32_t dataOffset = le32(b, 10);
    const std::uint32_t infoSize = le32(b, 14);
    // The fixed offsets below hold only for an info header of 40 bytes or more; the older 12-byte
    // one has narrower fields.
    if (infoSize < 40) return std::nullopt;
    const auto width = static_cast<std::int32_t>(le32(b, 18));
    const auto rawHeight = static_cast<std::int32_t>(le32(b, 22));
    const std::uint16_t bpp = le16(b, 28);
    const std::uint32_t compression = le32(b, 30);
    // The limits also keep the arithmetic below in range: negating rawHeight cannot overflow, and
    // the pixel data stays within 12288 * 4096 bytes.
    if (bpp != 24 || compression != 0 || width <= 0 || width > 4096 || rawHeight == 0 ||
        rawHeight < -4096 || rawHeight > 4096)
        return std::nullopt;
    const bool bottomUp = rawHeight > 0;
    const int height = bottomUp ? rawHeight : -rawHeight;
    // Rows are padded to a multiple of 4 bytes: a width of 5 takes 15 bytes, stored as 16.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    // The first test keeps the subtraction from wrapping around.
    if (dataOffset > b.size() || b.size() - dataOffset < stride * height) return std::nullopt;

    Image img(width, height);
    for (int row = 0; row < height; ++row) {
        const int y = bottomUp ? height - 1 - row : row;
        const std::size_t base = dataOffset + stride * row;
        for (int x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(b.data() + base + x * 3);
            // The file stores blue, green, red.
            img.at(x, y) = (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
        }
    }
    return img;
}

// clipW and clipH limit how much of `src` is taken, from its top left corner; x and y may be
// negative, as pixels falling outside `dst` are skipped.
void drawTransparent(Image& dst, const Image& src, int x, int y, int clipW, int clipH) {
    const int w = std::min(src.width, clipW);
    const int h = std::min(src.height, clipH);
    for (int sy = 0; sy < h; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= dst.height) continue;
        for (int sx = 0; sx < w; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= dst.width || !src.opaque(sx, sy)) continue;
            dst.at(dx, dy) = src.at(sx, sy);
        }
    }
}

Image enlarged(const Image& img, int k) {
    if (k <= 1) return img;
    Image out(img.width * k, img.height * k);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.at(x, y) = img.at(x / k, y / k);
    return out;
}

// Covers the opaque pixels with rectangles that do not overlap. Rows "XX.X", "XX.X", "XXXX" give
// {0,0,2,2}, {3,0,1,2} and {0,2,4,1}.
std::vector<Rect> opaqueRects(const Image& img) {
    std::vector<Rect> done;
    std::vector<Rect> open;  // runs of the previous row, still growing downward
    for (int y = 0; y < img.height; ++y) {
        std::vector<Rect> runs;
        for (int x = 0; x < img.width;) {
            if (!img.opaque(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < img.width && img.opaque(x, y)) ++x;
            runs.push_back({start, y, x - start, 1});
        }
        // All runs must match in place and width: a single changed run closes every open
        // rectangle, even those that could have grown on.
        const bool sameRuns =
            runs.size() == open.size() &&
            std::equal(runs.begin(), runs.end(), open.begin(),
                       [](const Rect& a, const Rect& b) { return a.x == b.x && a.w == b.w; });
        if (sameRuns) {
            for (Rect& r : open) ++r.h;
        } else {
            done.insert(done.end(), open.begin(), open.end());
            open = std::move(runs);
        }
    }
    // Rectangles reaching the bottom row have no later row to close them.
    done.insert(done.end(), open.begin(), open.end());
    return done;
}

}  // namespace kw
