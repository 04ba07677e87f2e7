// What the error box says, in the user's language.
#pragma once

#include <string>
#include <string_view>

#include "settings_file/file_store.h"

namespace kw {

// When the fish window cannot be made.
inline constexpr std::string_view kNoFishWindow = "魚のウィンドウを作れません。";
// When the log-in box's change cannot be made; the system's reason follows.
inline constexpr std::string_view kNoAutostart = "ログイン時の起動を変えられません。";
// The full stop the error box puts after the text of an error that ended a
// handler ("." in English).
inline constexpr std::string_view kFullStop = "。";

// The program's own text, then, on a line of its own, the reason as the
// window system gave it ("X11: cannot open display \":3\""), when there is one.
std::string withReason(std::string_view text, std::string_view reason);

// A refused write: "<path> に書き込めません（読み取り専用です）"; with no
// reason known, "<path> に書き込めません".
std::string cannotWriteText(const std::string& path, FileProblem why);

}  // namespace kw
