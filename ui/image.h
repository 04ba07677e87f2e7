// Pictures as plain pixels: 24-bit BMP decoding, see-through navy, and the
// shape (opaque pixels) of a picture as rectangles.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/geometry.h"

namespace kw {

// 0xRRGGBB; the key colour navy is see-through.
inline constexpr std::uint32_t kNavy = 0x000080;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // row-major, top row first, 0xRRGGBB

    Image() = default;
    Image(int w, int h, std::uint32_t fill = kNavy)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool opaque(int x, int y) const { return at(x, y) != kNavy; }
    friend bool operator==(const Image&, const Image&) = default;
};

// An uncompressed 24-bit BMP (bottom-up or top-down); nullopt for anything else.
std::optional<Image> decodeBmp(std::string_view bytes);

// Draws `src` at (x, y) onto `dst`, clipped to `dst` and to `clip` (width,
// height of the source taken at most), leaving `dst` as it is where `src` is
// navy: a transparent picture control drawn over another.
void drawTransparent(Image& dst, const Image& src, int x, int y, int clipW, int clipH);

// `img` enlarged `k` times pixel for pixel: every pixel becomes a k×k block
// of the same colour, so no edge blends into the see-through navy.
Image enlarged(const Image& img, int k);

// The opaque pixels of `img` as rectangles: one per run of opaque pixels in a
// row, vertically merged where consecutive rows have the same runs.
std::vector<Rect> opaqueRects(const Image& img);

}  // namespace kw
