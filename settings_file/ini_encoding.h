// The byte-order marks of an INI file, as the Windows profile functions have
// them. A file that starts with a UTF-8 mark is read after it and written
// with it; a file that starts with a UTF-16 mark (little- or big-endian) is
// UTF-16 text, read and written as such. Any other file is 8-bit text, taken
// byte for byte. The codec (ini_text.h) works on the text as 8-bit: UTF-16
// becomes UTF-8 on the way in and goes back on the way out.
//
// The way back is exact: encode(decode(bytes)) gives the same bytes. Unpaired
// surrogates of UTF-16 travel as their three-byte UTF-8 forms, and the odd
// last byte of a UTF-16 file is kept aside and put back.
#pragma once

#include <string>
#include <string_view>

namespace kw::ini {

enum class Encoding { Bytes, Utf8Bom, Utf16Le, Utf16Be };

struct DecodedText {
    Encoding encoding = Encoding::Bytes;
    std::string text;  // the text after the mark (UTF-8 for UTF-16 files)
    std::string tail;  // the odd last byte of a UTF-16 file
};

DecodedText decode(std::string_view bytes);
// `text` in `encoding`, with its mark; `tail` goes at the end.
std::string encode(Encoding encoding, std::string_view text, std::string_view tail = {});

}  // namespace kw::ini
