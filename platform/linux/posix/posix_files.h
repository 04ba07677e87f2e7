// The settings file, and the program's other small files, on a POSIX file
// system: whole reads that never block, atomic replaces.
#pragma once

#include <string>

#include "settings_file/file_store.h"

namespace kw::posix {

// Only a regular file of at most kMaxFileBytes is read: a FIFO, a device, a
// socket or a folder reads as not a file, without being opened for reading
// (nothing can block), a larger file as too large, without being read.
FileRead readWholeFile(const std::string& path);

// Whether opening `path` could wait: something is there that is no regular
// file or folder (a FIFO, a device, a socket). Only looked at.
bool couldWaitToOpen(const std::string& path);

// The file a symbolic link leads to, through every link; `path` itself when
// it is no link. A link to nothing gives the path it names.
std::string finalTarget(std::string path);

// Replaces the file that `path` is or leads to: mkdir -p of its folder
// (0700), its one temporary file "<file>.tmp" beside it (locked while in use,
// taken over after a save that was killed), written in full, fsync'd,
// renamed over the file, and the folder fsync'd. The file keeps its mode; a
// file with no write permission is refused (ReadOnly), as is one the user
// may not write (NoPermission).
FileProblem replaceWholeFile(const std::string& path, const std::string& bytes);

// The reason the user is told for a system error number.
FileProblem problemOf(int error);

// The reason in a few English words, for a line on standard error.
const char* describe(FileProblem why);

}  // namespace kw::posix
