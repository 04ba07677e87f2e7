// One name for each X display, however it was spelt, so that the single-copy
// guard keeps one fish per display. Plain C++: tested alone.
#pragma once

#include <string>
#include <string_view>

namespace kw::qt {

// The display a DISPLAY-style name ("[protocol/][host]:number[.screen]")
// reaches, without its screen:
//  - the local server's socket, ":1", ":1.0", ":01", "unix:1", "unix/:1" and
//    "/tmp/.X11-unix/X1", is ":1";
//  - a server reached over TCP is "host:1", the host in lower case and the
//    loopback ("localhost", "127.0.0.1", "::1", "tcp/:1") as "localhost":
//    "localhost:10" is not ":10", since SSH forwards its displays by TCP
//    from numbers a local server may use for its socket at the same time;
//  - anything else stays as it was given.
// "" for an empty name.
std::string displayKey(std::string_view name);

}  // namespace kw::qt
