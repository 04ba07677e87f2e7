// The application's focus as Qt's xcb plugin settles it. When the window
// that has the keyboard is hidden (the settings window closed), the plugin
// waits a moment for the focus to come to another of the program's windows
// before it makes the application inactive, and the application going
// inactive closes every open menu. A menu opened in that moment is closed
// at once, before its own hold on the keyboard makes the application active
// again.
#pragma once

#include <functional>

class QObject;

namespace kw::qt {

// The focus window is hidden: the application is about to go inactive.
bool focusLeaving();

// Runs `then` now, or once the focus has left the hidden window (while
// `context` lives).
void whenFocusSettled(QObject* context, std::function<void()> then);

}  // namespace kw::qt
