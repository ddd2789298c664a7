/*
 * Renders numbers through one stack-buffered formatter, Digits, that the string-returning and the
 * appending forms share, and computes the blanks between print zones.
 */
#include "number_text.h"

#include <charconv>

namespace numerix {

namespace {

// The digits of `number`, with its sign, without allocating: the writers run over whole files.
struct Digits {
    // A 64-bit long takes at most 20 characters with its sign, so to_chars has room for every
    // value.
    char text[24];
    std::size_t size;

    explicit Digits(long number) {
        size = static_cast<std::size_t>(std::to_chars(text, text + sizeof text, number).ptr - text);
    }
    std::string_view view() const { return {text, size}; }
};

}  // namespace

void append_padded_form(std::string& text, long number) {
    if (number >= 0) {
        text += ' ';
    }
    text.append(Digits{number}.view());
    text += ' ';
}

void append_compact_form(std::string& text, long number) {
    text.append(Digits{number}.view());
}

std::string padded_form(long number) {
    std::string text;
    append_padded_form(text, number);
    return text;
}

std::string compact_form(long number) {
    return std::string{Digits{number}.view()};
}

std::string three_columns_form(long number) {
    const Digits digits{number};
    // The sizes are unsigned, so the test keeps 3 - digits.size from wrapping round for a number
    // of four characters or more.
    std::string text(digits.size < 3 ? 3 - digits.size : 0, ' ');
    return text.append(digits.view());
}

std::size_t zone_separator_width(std::size_t line_length) {
    // Length 20 gives 14 - 6 = 8 blanks; length 28 gives a full 14.
    return print_zone_width - line_length % print_zone_width;
}

std::string zone_separator(std::size_t line_length) {
    return std::string(zone_separator_width(line_length), ' ');
}

}  // namespace numerix
