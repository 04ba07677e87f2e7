// SIGTERM, SIGINT and SIGHUP. Until the program's loop runs they end it at
// once: a start held up anywhere (an open that waits, a library that hangs)
// still ends, and there is nothing to tidy yet. From then on the handler
// only writes a byte to a pipe, and the loop watches its read end
// (qt_signals.h) and ends the program as the menu's quit does.
#pragma once

namespace kw::posix {

// Catches the three signals; the pipe's read end, or -1 when no pipe could
// be made (the signals then keep their default handling). Called again, it
// gives the same pipe.
int catchEndSignals();
// From now on a signal is the loop's to handle.
void endSignalsReachTheLoop();
// Gives the three signals back their default handling and closes the pipe.
void releaseEndSignals();
// Empties the pipe after a wake-up.
void drainEndSignals();
// A signal came in the loop: the program is ending. Whoever works through
// queued input stops there, so that the loop gets to the pipe first and no
// input queued before the signal is acted on. Costs no system call.
bool endSignalCame();

}  // namespace kw::posix
