/*
 * Converts text between UTF-8 and code page 850 by way of tables indexed by byte. to_cp850 decodes
 * one sequence at a time with next_utf8 and looks for its byte, while from_cp850 looks up each
 * byte and encodes the character found. The round trip is not exact: byte 0x14 shows as U+00B6,
 * which converts back to 0xF4, and most other symbols below 32 come back as '?'.
 */
#include "cp850.h"

#include <array>

namespace numerix {
namespace {

// Bytes 0..31 and 127 are shown as the symbols of the original PC character set; 32..126 are
// ASCII.
constexpr std::array<char32_t, 32> low_symbols = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

constexpr char32_t house = 0x2302;

constexpr std::array<char32_t, 128> high_half = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Three bytes are enough because the tables hold nothing above U+FFFF. U+00E9 takes the middle
// branch and becomes C3 A9.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::optional<char32_t> next_utf8(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    char32_t c = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07u;
    } else {
        // A continuation byte, or one from 0xF8 up, cannot start a sequence; `pos` is already past
        // it.
        return std::nullopt;
    }
    const std::size_t start = pos;
    for (int i = 0; i < extra; ++i) {
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) {
            // Going back to just after the lead byte keeps a good character that follows a cut-off
            // sequence: C3 41 gives one failure and then "A".
            pos = start;
            return std::nullopt;
        }
        c = (c << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3Fu);
    }
    // The least value that needs each length, indexed by the number of continuation bytes. A
    // smaller value is an overlong form: C0 80 decodes to 0, below 0x80, and is refused.
    // Surrogates and values past U+10FFFF are refused too.
    constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        pos = start;
        return std::nullopt;
    }
    return c;
}

char32_t cp850_to_unicode(std::uint8_t code) {
    if (code < 0x20) {
        return low_symbols[code];
    }
    if (code < 0x7F) {
        return code;
    }
    if (code == 0x7F) {
        return house;
    }
    // The table starts at byte 0x80, so byte 0x82 reads entry 2, U+00E9.
    return high_half[code - 0x80u];
}

std::optional<std::uint8_t> cp850_from_unicode(char32_t character) {
    if (character >= 0x20 && character < 0x7F) {
        return static_cast<std::uint8_t>(character);
    }
    // Control characters and 0x7F also reach this search and find nothing, as the table has no
    // value below U+00A0.
    for (std::size_t i = 0; i < high_half.size(); ++i) {
        if (high_half[i] == character) {
            return static_cast<std::uint8_t>(0x80 + i);
        }
    }
    return std::nullopt;
}

std::string to_cp850(std::string_view utf8) {
    std::string out;
    // Each decoding step uses at least one byte and adds exactly one, so the result never outgrows
    // this.
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto c = next_utf8(utf8, pos);
        const auto code = c ? cp850_from_unicode(*c) : std::nullopt;
        out += static_cast<char>(code.value_or('?'));
    }
    return out;
}

std::string from_cp850(std::string_view cp850) {
    std::string out;
    // Only a lower bound, since characters beyond ASCII take two or three bytes.
    out.reserve(cp850.size());
    for (char byte : cp850) {
        append_utf8(out, cp850_to_unicode(static_cast<std::uint8_t>(byte)));
    }
    return out;
}

}  // namespace numerix
