// SIGTERM, SIGINT and SIGHUP as a byte on a pipe: the handler only writes
// it, and the program's loop watches the pipe's read end (qt_signals.h).
#pragma once

namespace kw::posix {

// Catches the three signals; the pipe's read end, or -1 when no pipe could
// be made (the signals then keep their default handling).
int catchEndSignals();
// Gives the three signals back their default handling and closes the pipe.
void releaseEndSignals();
// Empties the pipe after a wake-up.
void drainEndSignals();

}  // namespace kw::posix
