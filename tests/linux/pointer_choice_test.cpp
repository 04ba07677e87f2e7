// Which desktop gives the pointer, how its positions land on the X root, and
// the notice's texts.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <string>

#include "platform/linux/wayland/wayland_pointer_choice.h"
#include "platform/linux/wayland/wayland_pointer_notice.h"
#include "ui/texts.h"

namespace kw::wayland {
namespace {

// One row of the table below. The test hands env and owners to the choice through two lambdas, so
// neither the real environment nor a real bus plays a part.
struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    std::set<std::string> owners;  // D-Bus names with an owner
    PointerFrom expected;
};

// The rows pin an order. KETTLEWING_POINTER_SOURCE wins over the session, and an unknown value
// there gives X11 even on GNOME under Wayland. Then an X11 session gives X11 whatever the desktop.
// Last, the desktop list is matched by whole names between colons: ubuntu:gnome counts as GNOME,
// KDEX:GNOMEY as nothing.
TEST(PointerChoice, FromTheSessionsVariablesAndTheBus) {
    // With both names owned, the variables alone must decide; the rows with no owner show where
    // the bus matters.
    const std::set<std::string> both = {"org.kde.KWin", "org.gnome.Shell"};
    const Case cases[] = {
        {"X11 session",
         {{"XDG_SESSION_TYPE", "x11"}, {"XDG_CURRENT_DESKTOP", "KDE"}},
         both,
         PointerFrom::X11},
        {"Plasma",
         {{"XDG_SESSION_TYPE", "wayland"}, {"XDG_CURRENT_DESKTOP", "KDE"}},
         both,
         PointerFrom::KWin},
        {"Plasma, KWin not on the bus",
         {{"XDG_SESSION_TYPE", "wayland"}, {"XDG_CURRENT_DESKTOP", "KDE"}},
         {},
         PointerFrom::Unsupported},
        {"Ubuntu's GNOME, only WAYLAND_DISPLAY",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_CURRENT_DESKTOP", "ubuntu:gnome"}},
         both,
         PointerFrom::GnomeShell},
        {"a name that only starts alike",
         {{"XDG_SESSION_TYPE", "wayland"}, {"XDG_CURRENT_DESKTOP", "KDEX:GNOMEY"}},
         both,
         PointerFrom::Unsupported},
        {"Sway",
         {{"XDG_SESSION_TYPE", "wayland"}, {"XDG_CURRENT_DESKTOP", "sway"}},
         both,
         PointerFrom::Unsupported},
        {"forced to KWin on X11",
         {{"XDG_SESSION_TYPE", "x11"}, {"KETTLEWING_POINTER_SOURCE", "kwin"}},
         {},
         PointerFrom::KWin},
        {"forced to the X server on Plasma",
         {{"XDG_SESSION_TYPE", "wayland"},
          {"XDG_CURRENT_DESKTOP", "KDE"},
          {"KETTLEWING_POINTER_SOURCE", "x11"}},
         both,
         PointerFrom::X11},
        {"forced to an unknown one",
         {{"XDG_SESSION_TYPE", "wayland"},
          {"XDG_CURRENT_DESKTOP", "GNOME"},
          {"KETTLEWING_POINTER_SOURCE", "mystery"}},
         both,
         PointerFrom::X11},
    };
    for (const Case& c : cases) {
        // An absent variable is null, as with getenv. The pointer returned stays valid because the
        // row outlives the call.
        const auto env = [&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        const auto owned = [&](const char* name) { return c.owners.count(name) > 0; };
        EXPECT_EQ(choosePointerFrom(env, owned), c.expected) << c.what;
    }
}

// Rounding comes after scaling: 100.4 * 2560 / 1280 = 200.8 gives 201, where rounding first would
// give 200.
TEST(PointerChoice, PositionsScaleToTheRootWindow) {
    // XWayland in device pixels at scale 2; at scale 1; no size known yet.
    EXPECT_EQ(toRoot(100.4, 50.6, {1280, 800}, {2560, 1600}), (Point{201, 101}));
    EXPECT_EQ(toRoot(1023, 767, {1024, 768}, {1024, 768}), (Point{1023, 767}));
    // A zero extent means an unknown size: the position is only rounded, and nothing is divided by
    // zero.
    EXPECT_EQ(toRoot(10.6, 20, {0, 0}, {1024, 768}), (Point{11, 20}));
}

// What the compositor's script or extension sends is not trusted: a value
// that is no number is dropped, a place off the desktop is put on its edge.
TEST(PointerChoice, BadValuesFromTheBus) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Extent screen{1024, 768};
    struct Report {
        const char* what;
        double x, y;
        Extent from;
        // One bad coordinate drops the whole position, even when the other is fine.
        std::optional<Point> expected;
    };
    // On 1024x768 the last pixel is 1023,767, so places beyond it land there. The limit has to be
    // applied to the double, since converting 1e300 to int is undefined.
    const Report cases[] = {
        {"NaN", nan, 10, screen, std::nullopt},
        {"infinity", 10, inf, screen, std::nullopt},
        {"minus infinity", -inf, 10, screen, std::nullopt},
        {"INT_MIN", -2147483648.0, -2147483648.0, screen, Point{0, 0}},
        {"INT_MAX", 2147483647.0, 2147483647.0, screen, Point{1023, 767}},
        {"huge double", 1e300, -1e300, screen, Point{1023, 0}},
        {"an unknown size: no scaling, still on the desktop", 5000, -3, {}, Point{1023, 0}},
    };
    for (const Report& c : cases) EXPECT_EQ(toRoot(c.x, c.y, c.from, screen), c.expected) << c.what;
    // With the root's size not known yet: on the X screen's coordinates.
    EXPECT_EQ(toRoot(-1e9, 1e9, {}, {}), (Point{-32768, 32767}));
}

// One bad side voids both: 1920 by infinity gives 0x0, the unknown size that toRoot does not scale
// by.
TEST(PointerChoice, BadSizesFromTheBus) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(extentOf(1920, 1080).width, 1920);
    // 2147483648 is one more than a 32-bit int holds. Only the first pair needs its type spelled
    // out; the others follow it.
    for (const auto& [w, h] : {std::pair{nan, 1080.0},
                               {1920.0, inf},
                               {0.0, 1080.0},
                               {-5.0, 10.0},
                               {1e12, 1080.0},
                               {2147483648.0, 10.0}}) {
        const Extent e = extentOf(w, h);
        EXPECT_EQ(e.width, 0) << w << "x" << h;
        EXPECT_EQ(e.height, 0) << w << "x" << h;
    }
}

TEST(PointerNotices, EachHasAnEnglishText) {
    useLanguages({"en"});
    // The notices are listed by hand, so a new one is checked only once it is added here. A result
    // equal to its key counts as a missing text.
    for (PointerNotice n : {PointerNotice::GnomeLogInAgain, PointerNotice::GnomeHelperOff,
                            PointerNotice::KWinTooOld, PointerNotice::Unsupported})
        EXPECT_NE(tr(noticeText(n)), noticeText(n)) << noticeText(n);
    // The language outlives the test, so it is set again for whatever runs next; a failed EXPECT
    // above still reaches this line.
    useLanguages({"ja"});
}

}  // namespace
}  // namespace kw::wayland
