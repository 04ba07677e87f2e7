/*
 * Turns a DPI into a whole enlargement factor from 1 to 64.
 */
#include "ui/screen_scale.h"

#include <cmath>

namespace kw {

int scaleForDpi(double dpi) {
    if (!(dpi > 0) || !std::isfinite(dpi)) return 1;
    const double k = std::round(dpi / 96.0);
    // Limited before the cast, because converting a double too large for int is undefined.
    return k < 1 ? 1 : k > 64 ? 64 : static_cast<int>(k);
}

}  // namespace kw
