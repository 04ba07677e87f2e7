/*
 * Restores the foreground to an earlier window through replaceable system calls.
 */
#include "platform/win32/win32_foreground.h"

namespace kw::win32 {

void giveForegroundBack(HWND before, HWND ours, const ForegroundSystem& system) {
    const HWND now = system.getForegroundWindow();
    if (now != ours && now != nullptr) return;
    // The earlier window may have closed meanwhile.
    if (before && before != ours && system.isWindow(before)) system.setForegroundWindow(before);
}

}  // namespace kw::win32
