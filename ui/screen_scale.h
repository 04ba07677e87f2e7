// A screen's whole-number scale: the factor by which the fish and its
// movement are enlarged on it.
#pragma once

#include <string_view>

namespace kw {

// Its DPI over 96, rounded to the nearest whole number, at least 1: 96 → 1,
// 144 → 2, 192 → 2, 288 → 3.
int scaleForDpi(double dpi);

// An X desktop's scale, from its resources (the text of the root window's
// RESOURCE_MANAGER, whose Xft.dpi its desktop sets) and from what the user
// set in the environment: GDK_SCALE, a whole scale that replaces the DPI's,
// and QT_SCALE_FACTOR, a factor on top, as Qt applies it. Empty or null
// values count as unset.
int desktopScaleFrom(std::string_view resources, const char* gdkScale, const char* qtScaleFactor);

}  // namespace kw
