/*
 * Turns a file's bytes into 8-bit text and back. decode picks the encoding from the leading mark,
 * strips it and recodes UTF-16 to UTF-8; encode reverses those steps. Nothing is remembered
 * between the two, so the caller must carry the encoding and tail from one to the other. The round
 * trip relies on fromUtf16 and toUtf16 being exact inverses, unpaired surrogates included; a
 * change to one needs its counterpart in the other.
 */
#include "settings_file/ini_encoding.h"

#include <cstdint>

namespace kw::ini {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {  // an unpaired surrogate lands here too
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Expects a unit of at most 16 bits; the caller splits larger code points into surrogates first.
void appendUnit(std::string& out, std::uint32_t unit, bool bigEndian) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
}

std::string fromUtf16(std::string_view bytes, bool bigEndian) {
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        return static_cast<std::uint32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    // An odd last byte would be dropped by this division, which is why decode takes it off
    // beforehand.
    const std::size_t units = bytes.size() / 2;
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t u = unit(i);
        // A high surrogate at the very end has no partner to look at and is written alone.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
            const std::uint32_t next = unit(i + 1);
            if (next >= 0xDC00 && next < 0xE000) {
                // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
                // = 0x1F600.
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        appendUtf8(out, u);
    }
    return out;
}

// The length of the UTF-8 sequence at `at` and its code point; 0 when the
// bytes there are not one. Surrogates are taken, as fromUtf16 writes them.
std::size_t readUtf8(std::string_view s, std::size_t at, std::uint32_t& c) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    std::size_t length;
    // The smallest code point that needs this length. It rejects overlong forms: C0 80 decodes to
    // 0, below 0x80, and so is not a sequence.
    std::uint32_t min;
    if (lead < 0x80) {
        c = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its bytes are read.
    if (at + length > s.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        c = c << 6 | (byte(at + i) & 0x3F);
    }
    return c >= min && c < 0x110000 ? length : 0;
}

std::string toUtf16(std::string_view text, bool bigEndian) {
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t at = 0; at < text.size();) {
        std::uint32_t c = 0;
        std::size_t length = readUtf8(text, at, c);
        if (length == 0) {  // not UTF-8 (never so from decode): the byte as Latin-1
            c = static_cast<unsigned char>(text[at]);
            length = 1;
        }
        at += length;
        if (c >= 0x10000) {
            // The reverse of the pairing in fromUtf16: 0x1F600 less 0x10000 is 0xF600, whose upper
            // bits 0x3D give D83D and lower ten bits 0x200 give DE00.
            appendUnit(out, 0xD800 + ((c - 0x10000) >> 10), bigEndian);
            appendUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF), bigEndian);
        } else {
            // A surrogate that travelled alone becomes a single unit again here.
            appendUnit(out, c, bigEndian);
        }
    }
    return out;
}

}  // namespace

DecodedText decode(std::string_view bytes) {
    if (bytes.substr(0, 3) == kUtf8Mark)
        return {Encoding::Utf8Bom, std::string(bytes.substr(3)), {}};
    // substr clamps to the end, so a file shorter than a mark simply fails to match and is taken
    // as plain bytes.
    const bool le = bytes.substr(0, 2) == kUtf16LeMark;
    if (!le && bytes.substr(0, 2) != kUtf16BeMark) return {Encoding::Bytes, std::string(bytes), {}};
    std::string_view body = bytes.substr(2);
    std::string tail;
    // The byte left over is half a unit and cannot be converted; encode appends it again from the
    // tail.
    if (body.size() % 2 != 0) {
        tail.assign(1, body.back());
        body.remove_suffix(1);
    }
    return {le ? Encoding::Utf16Le : Encoding::Utf16Be, fromUtf16(body, !le), tail};
}

std::string encode(Encoding encoding, std::string_view text, std::string_view tail) {
    std::string out;
    switch (encoding) {
    case Encoding::Bytes: out = text; break;
    // The text is already 8-bit, so only the mark has to be restored.
    case Encoding::Utf8Bom: out.append(kUtf8Mark).append(text); break;
    case Encoding::Utf16Le: out.append(kUtf16LeMark).append(toUtf16(text, false)); break;
    case Encoding::Utf16Be: out.append(kUtf16BeMark).append(toUtf16(text, true)); break;
    }
    return out.append(tail);
}

}  // namespace kw::ini
