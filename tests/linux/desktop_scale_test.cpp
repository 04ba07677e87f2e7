// The X desktop's scale, read from its resources and the environment.
#include <gtest/gtest.h>

#include "platform/linux/x11/x11_desktop_scale.h"

namespace kw::x11 {
namespace {

// Runs one table of X resource strings, GDK_SCALE values and QT_SCALE_FACTOR values through
// desktopScaleFrom and compares the whole-number scale it returns. A null pointer stands for a
// variable that is not set, and the failure message prints it as a dash.
TEST(DesktopScale, FromItsResourcesThenTheEnvironment) {
    struct Case {
        const char* resources;
        const char* gdk;
        const char* qt;
        int scale;
    };
    // A half goes up: 144 / 96 is 1.5 and gives 2. Zero, empty and unreadable values leave the
    // scale at 1.
    const Case cases[] = {
        {"", nullptr, nullptr, 1},
        {"Xft.dpi:\t192\n", nullptr, nullptr, 2},
        {"Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t288\nXft.hinting:\t1\n", nullptr, nullptr,
         3},
        {"Xft.dpi: 144", nullptr, nullptr, 2},
        {"Xft.dpi:\tlarge\n", nullptr, nullptr, 1},
        {"Xft.dpix:\t192\n*Xft.dpi:\t192\n", nullptr, nullptr, 1},  // other keys
        {"", "2", nullptr, 2},
        {"Xft.dpi:\t192\n", "1", nullptr, 1},  // GDK_SCALE replaces the DPI's scale
        {"", "0", nullptr, 1},
        {"", "", "", 1},
        {"", nullptr, "2", 2},
        {"Xft.dpi:\t192\n", nullptr, "1.5", 3},  // QT_SCALE_FACTOR multiplies
        {"", nullptr, "junk", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktopScaleFrom(c.resources, c.gdk, c.qt), c.scale)
            << c.resources << " / " << (c.gdk ? c.gdk : "-") << " / " << (c.qt ? c.qt : "-");
}

}  // namespace
}  // namespace kw::x11
