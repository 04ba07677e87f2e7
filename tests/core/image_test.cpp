/*
 * Builds tiny BMP files in memory to check the decoder, then checks how an image's opaque pixels
 * become rectangles and how the built-in pictures become frames. Colours are 0xRRGGBB, with navy
 * standing for see-through. The frame test works out each expected pixel from the source pictures,
 * so it compares buildFrames with the pictures themselves.
 */
#include <gtest/gtest.h>

#include "fish/pictures.h"
#include "ui/image.h"

namespace kw::test {
namespace {

std::string bmp24(int w, int h, bool bottomUp, std::uint32_t fill) {
    // BMP rows are padded to a multiple of four bytes: 3 pixels take 9 bytes and are stored in 12.
    const int stride = (w * 3 + 3) / 4 * 4;
    std::string b(54 + static_cast<std::size_t>(stride) * h, '\0');
    // Header numbers are little-endian, lowest byte first.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    // A negative height says that the rows are stored top-down.
    put32(22, static_cast<std::uint32_t>(bottomUp ? h : -h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Here y counts rows as stored, so the same loop serves both orders and only the sign
            // of the height tells them apart.
            const std::size_t at = 54 + static_cast<std::size_t>(y) * stride + x * 3;
            // the first stored row is marked red in its first pixel
            const std::uint32_t c = (y == 0 && x == 0) ? 0xFF0000 : fill;
            b[at] = static_cast<char>(c & 0xFF);
            b[at + 1] = static_cast<char>((c >> 8) & 0xFF);
            b[at + 2] = static_cast<char>(c >> 16);
        }
    return b;
}

TEST(Bmp, DecodesBothRowOrdersAndRejectsTheRest) {
    const auto up = decodeBmp(bmp24(3, 2, true, kNavy));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->at(0, 1), 0xFF0000u);  // bottom-up: first stored row is the last
    const auto down = decodeBmp(bmp24(3, 2, false, kNavy));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->at(0, 0), 0xFF0000u);
    std::string truncated = bmp24(3, 2, true, kNavy);
    // The whole file has 54 + 2 * 12 = 78 bytes; at 60 the header is intact but the pixels break
    // off.
    truncated.resize(60);
    EXPECT_FALSE(decodeBmp(truncated));
    std::string eightBit = bmp24(3, 2, true, kNavy);
    eightBit[28] = 8;
    EXPECT_FALSE(decodeBmp(eightBit));
    EXPECT_FALSE(decodeBmp(""));
    EXPECT_FALSE(decodeBmp("BM"));
}

TEST(Shape, OpaqueRectsCoverExactlyTheOpaquePixels) {
    Image img(6, 5);
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 3; ++x) img.at(x, y) = 0xFFFFFF;
    img.at(5, 4) = 0x000081;  // near navy is opaque
    const auto rects = opaqueRects(img);
    // An opaque pixel missed by the rectangles would stay blank here and fail the comparison.
    Image painted(6, 5);
    for (const Rect& r : rects)
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) painted.at(x, y) = img.at(x, y);
    EXPECT_EQ(painted, img);
    EXPECT_EQ(rects.size(), 2u);  // the block merges over its three rows
}

TEST(Frames, PoseAtTheCornerAndTheMarkOverIt) {
    const Pictures& pics = builtInPictures();
    for (const Image& pose : pics.poses) {
        EXPECT_EQ(pose.height, 61);
        EXPECT_TRUE(pose.width == 66 || pose.width == 79);
    }
    EXPECT_EQ(pics.sleepMark.width, 29);
    EXPECT_EQ(pics.sleepMark.height, 11);
    const Rect mark = sleepMarkRect(pics);
    EXPECT_EQ(mark.w, 29);
    EXPECT_EQ(mark.h, 10);

    const auto frames = buildFrames(pics);
    // ASSERT, because the lines below index into the vector.
    ASSERT_EQ(frames.size(), 8u);
    const Image& awake = frames[frameIndex(Pose::FacingLeft, false)];
    const Image& asleep = frames[frameIndex(Pose::EyesClosed, true)];
    // columns right of a 66-wide pose stay see-through
    for (int y = 0; y < 61; ++y)
        for (int x = 66; x < 79; ++x) EXPECT_FALSE(awake.opaque(x, y));
    // the mark's opaque pixels win; elsewhere the sleeping pose shows
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 79; ++x) {
            // The rectangle is tested first, so the mark is asked only about points inside it.
            // Being 10 high against the picture's 11, it leaves one row of the picture out.
            const bool inMark = mark.contains(x, y) && pics.sleepMark.opaque(x - 16, y - 16);
            const std::uint32_t want =
                inMark ? pics.sleepMark.at(x - 16, y - 16)
                       : (x < 66 ? pics.poses[static_cast<int>(Pose::EyesClosed)].at(x, y) : kNavy);
            ASSERT_EQ(asleep.at(x, y), want) << x << "," << y;
        }
}

}  // namespace
}  // namespace kw::test
