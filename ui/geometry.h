// The program's small vocabulary of places and buttons: a point, a rectangle
// and a mouse button. Every folder of the program may use it; it uses nothing.
#pragma once

namespace kw {

// Screen or window pixels.
struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    constexpr bool contains(int px, int py) const {
        return px >= x && py >= y && px < x + w && py < y + h;
    }
    constexpr Rect scaled(int k) const { return {x * k, y * k, w * k, h * k}; }
};

enum class MouseButton { Left, Right, Middle };

}  // namespace kw
