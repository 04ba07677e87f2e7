// An X desktop's scale, from its resources and the environment. Plain C++:
// no Qt and no X call, so that it is tested without a display.
#pragma once

#include <string_view>

namespace kw::qt {

// From the text of the root window's RESOURCE_MANAGER, whose Xft.dpi its
// desktop sets, and from what the user set in the environment: GDK_SCALE, a
// whole scale that replaces the DPI's, and QT_SCALE_FACTOR, a factor on top,
// as Qt applies it. Empty or null values count as unset. The result is a
// whole-number scale (ui/screen_scale.h).
int desktopScaleFrom(std::string_view resources, const char* gdkScale, const char* qtScaleFactor);

}  // namespace kw::qt
