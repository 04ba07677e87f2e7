// What the error box says, in the user's language.
#pragma once

#include <string>
#include <string_view>

#include "settings_file/file_store.h"

namespace kw {

// When the fish window cannot be made.
inline constexpr std::string_view kNoFishWindow = "魚のウィンドウを作れません。";
// When the log-in box's change cannot be made; the reason follows, a
// sentence of its own.
inline constexpr std::string_view kNoAutostart = "ログイン時の起動を変えられません。";
// The full stop the error box puts after each sentence it is given: the
// text of an error that ended a handler, the reason a change was refused
// ("." in English).
inline constexpr std::string_view kFullStop = "。";

// Linux: why the log-in entry cannot start this program.
inline constexpr std::string_view kProgramUnknown =
    "このプログラムのファイルがどこにあるか、システムが教えません";
inline constexpr std::string_view kPathNotUtf8 =
    "このプログラムのパスが UTF-8 ではないため、デスクトップ エントリーに書けません";
inline constexpr std::string_view kPathNotStartable =
    "このプログラムのパスと % \" ` $ \\ ' の位置だけが違うファイルがほかにもあり、"
    "このプログラムだけを起動する項目を書けません";

// The program's own text, then, on a line of its own, the reason as the
// window system gave it ("X11: cannot open display \":3\""), when there is one.
std::string withReason(std::string_view text, std::string_view reason);

// A refused write: "<path> に書き込めません（読み取り専用です）"; with no
// reason known, "<path> に書き込めません".
std::string cannotWriteText(const std::string& path, FileProblem why);
// A write the system refused for a reason in its own words:
// "<path> に書き込めません（<reason>）".
std::string cannotWriteText(const std::string& path, const std::string& reason);

}  // namespace kw
