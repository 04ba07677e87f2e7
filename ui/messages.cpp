/*
 * Builds the sentence for a failed write: a Japanese format is chosen, translated by tr, and only
 * then filled with the path. The untranslated format is the key the catalogs are searched by, so
 * rewording one here loses its translation unless the msgid changes with it.
 */
#include "ui/messages.h"

#include "ui/texts.h"

namespace kw {

namespace {

// The text for each reason; %s is the file's path.
std::string_view cannotWriteFormat(FileProblem why) {
    switch (why) {
    case FileProblem::NoPermission: return "%s に書き込めません（書き込む権限がありません）";
    case FileProblem::NotAFile: return "%s に書き込めません（通常のファイルではありません）";
    case FileProblem::TooLarge:
        return "%s に書き込めません（1 MB を超えるファイルは設定ファイルとして扱いません）";
    case FileProblem::DiskFull: return "%s に書き込めません（ディスクに空きがありません）";
    case FileProblem::ReadOnly: return "%s に書き込めません（読み取り専用です）";
    case FileProblem::NoFolder:
        return "%s に書き込めません（フォルダーがあるべき場所にファイルがあります）";
    case FileProblem::Busy: return "%s に書き込めません（ほかのプログラムが使っています）";
    // Both leave the switch for the sentence that gives no reason.
    case FileProblem::None:
    case FileProblem::Other: break;
    }
    return "%s に書き込めません";
}

}  // namespace

std::string withReason(std::string_view text, std::string_view reason) {
    std::string out(text);
    // An empty reason adds no line break either, so the text does not end in a blank line.
    if (!reason.empty()) out.append("\n").append(reason);
    return out;
}

std::string cannotWriteText(const std::string& path, FileProblem why) {
    return fill(tr(cannotWriteFormat(why)), {path});
}

std::string cannotWriteText(const std::string& path, const std::string& reason) {
    return fill(tr("%s に書き込めません（%s）"), {path, reason});
}

}  // namespace kw
