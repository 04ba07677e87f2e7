/*
 * Settles on one DPI in steps, resources first, then the two environment values, and leaves the
 * conversion to a whole scale to scaleForDpi. Both sources are parsed by positiveNumber, whose 0
 * stands for unset, so a malformed value falls back just like a missing one.
 */
#include "platform/qt/qt_desktop_scale.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "ui/screen_scale.h"

namespace kw::qt {

namespace {

// A positive number at the start of `text`; 0 for anything else.
double positiveNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    return end != begin && std::isfinite(v) && v > 0 ? v : 0;
}

// The value of the line "Xft.dpi:\t192"; 0 when there is none.
double xftDpi(std::string_view resources) {
    constexpr std::string_view kKey = "Xft.dpi:";
    while (!resources.empty()) {
        const auto eol = resources.find('\n');
        const std::string_view line = resources.substr(0, eol);
        if (line.substr(0, kKey.size()) == kKey)
            return positiveNumber(std::string(line.substr(kKey.size())));
        // On a last line without a newline, npos + 1 would wrap to 0, remove nothing and loop
        // forever.
        if (eol == std::string_view::npos) break;
        resources.remove_prefix(eol + 1);
    }
    return 0;
}

}  // namespace

int desktopScaleFrom(std::string_view resources, const char* gdkScale, const char* qtScaleFactor) {
    double dpi = xftDpi(resources);
    if (dpi == 0) dpi = 96;
    // Values below 1 are ignored, as floor would turn them into a DPI of 0. GDK_SCALE=2.5 with
    // QT_SCALE_FACTOR=1.5 gives 96 * 2 * 1.5 = 288.
    if (const double gdk = positiveNumber(gdkScale ? gdkScale : ""); gdk >= 1)
        dpi = 96 * std::floor(gdk);
    if (const double factor = positiveNumber(qtScaleFactor ? qtScaleFactor : ""); factor > 0)
        dpi *= factor;
    return scaleForDpi(dpi);
}

}  // namespace kw::qt
