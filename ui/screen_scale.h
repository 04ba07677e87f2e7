// A screen's whole-number scale: the factor by which the fish and its
// movement are enlarged on it.
#pragma once

namespace kw {

// Its DPI over 96, rounded to the nearest whole number, at least 1: 96 → 1,
// 144 → 2, 192 → 2, 288 → 3.
int scaleForDpi(double dpi);

}  // namespace kw
