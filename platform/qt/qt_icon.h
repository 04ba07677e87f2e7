// The application icon, from the pictures built into the program.
#pragma once

#include <QIcon>

namespace kw::qt {

// Every size there is (16 to 256 pixels).
QIcon applicationIcon();

}  // namespace kw::qt
