/*
 * Checks the step between a settings file's bytes and the UTF-8 text the program works on.
 * Decoding yields the encoding, the text and a tail of bytes that fit no unit; encoding takes all
 * three and must restore the file byte for byte.
 */
#include <gtest/gtest.h>

#include "settings_file/ini_encoding.h"

namespace kw::test {
namespace {

using namespace std::literals;
using ini::Encoding;

// What each file reads as, and that writing the text back gives the very
// same bytes.
TEST(IniEncoding, ByteOrderMarks) {
    struct Case {
        const char* what;
        // A view with its own length, since many cases contain NUL bytes; a literal without the sv
        // suffix would end at the first one.
        std::string_view bytes;
        Encoding encoding;
        std::string_view text;
    };
    // The surrogate pair, traced: the little-endian units D83D and DE1F join to U+1F61F, which is
    // F0 9F 98 9F in UTF-8. The lone ones come low half first, DC00 then D83D, so they form no
    // pair and each becomes three bytes of its own.
    const Case cases[] = {
        {"no mark: bytes as they are", "[Fish]\r\n\xE9\xFF\0"sv, Encoding::Bytes,
         "[Fish]\r\n\xE9\xFF\0"sv},
        {"empty", "", Encoding::Bytes, ""},
        {"a UTF-8 mark", "\xEF\xBB\xBF[Fish]", Encoding::Utf8Bom, "[Fish]"},
        {"a UTF-8 mark alone", "\xEF\xBB\xBF", Encoding::Utf8Bom, ""},
        {"two thirds of a UTF-8 mark: bytes", "\xEF\xBB[", Encoding::Bytes, "\xEF\xBB["},
        {"UTF-16LE", "\xFF\xFE[\0\xE9\0\r\0\n\0"sv, Encoding::Utf16Le, "[\xC3\xA9\r\n"},
        {"UTF-16BE", "\xFE\xFF\0[\x30\x42"sv, Encoding::Utf16Be, "[\xE3\x81\x82"},
        {"a UTF-16 mark alone", "\xFE\xFF", Encoding::Utf16Be, ""},
        {"a pair of surrogates", "\xFF\xFE\x3D\xD8\x1F\xDE"sv, Encoding::Utf16Le,
         "\xF0\x9F\x98\x9F"},
        {"lone surrogates travel as themselves", "\xFF\xFE\x00\xDC\x3D\xD8"sv, Encoding::Utf16Le,
         "\xED\xB0\x80\xED\xA0\xBD"},
        {"a NUL unit",
         "\xFF\xFE"
         "a\0\0\0b\0"sv,
         Encoding::Utf16Le, "a\0b"sv},
        {"an odd last byte is kept aside",
         "\xFF\xFE"
         "a\0x"sv,
         Encoding::Utf16Le, "a"},
        {"a second mark is text", "\xFF\xFE\xFF\xFE"sv, Encoding::Utf16Le, "\xEF\xBB\xBF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ini::DecodedText d = ini::decode(c.bytes);
        EXPECT_EQ(d.encoding, c.encoding);
        EXPECT_EQ(d.text, c.text);
        // The tail matters for the odd last byte: the text is just "a", and without the tail the
        // final x would be lost on writing.
        EXPECT_EQ(ini::encode(d.encoding, d.text, d.tail), c.bytes);
    }
}

TEST(IniEncoding, ChangedTextGoesBackInTheFilesEncoding) {
    // The caller passes text without a mark; encode puts the mark in front itself.
    EXPECT_EQ(ini::encode(Encoding::Utf16Be, "a\xE3\x81\x82"), "\xFE\xFF\0a\x30\x42"sv);
    EXPECT_EQ(ini::encode(Encoding::Utf16Le, "\xF0\x9F\x98\x9F"), "\xFF\xFE\x3D\xD8\x1F\xDE"sv);
    EXPECT_EQ(ini::encode(Encoding::Utf8Bom, "x"), "\xEF\xBB\xBFx");
    // Bytes that are no UTF-8 (the codec never makes them) go as Latin-1.
    EXPECT_EQ(ini::encode(Encoding::Utf16Le, "\xE9"), "\xFF\xFE\xE9\0"sv);
}

}  // namespace
}  // namespace kw::test
