// Where the fish goes when the monitors change under it.
#pragma once

#include <vector>

#include "ui/geometry.h"

namespace kw {

// The top-left corner that puts `window` wholly inside the monitor nearest to
// it, when the monitors together do not show the whole of it; its own corner
// when they do, or when there are none. A monitor smaller than the window
// takes its top-left part.
Point cornerOnMonitors(const Rect& window, const std::vector<Rect>& monitors);

}  // namespace kw
