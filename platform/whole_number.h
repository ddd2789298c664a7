#pragma once
// The one reader of a whole number written as a word of text: a command-line value, a field of
// a choice or of a browser's message, a number of numerix-solve's lines. In a header of the
// standard library alone, so that the solver reads its lines with it too.
//
// The data files' numbers are read by NumberReader (text_file.h), which names what it found.

#include <charconv>
#include <concepts>
#include <limits>
#include <optional>
#include <string_view>

namespace numerix {

// The number that is all of `text`, in decimal digits with a leading "-" for a negative one, when
// it lies from `lowest` to `highest`; nothing for any other text: an empty one, blanks, a "+",
// anything after the digits, a number out of range.
template <std::integral Number>
std::optional<Number> whole_number_in(std::string_view text, Number lowest, Number highest) {
    Number number{};
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc{} || stop != end || number < lowest ||
        number > highest) {
        return std::nullopt;
    }
    return number;
}

// The same, any number the type holds.
template <std::integral Number = int>
std::optional<Number> whole_number(std::string_view text) {
    return whole_number_in(text, std::numeric_limits<Number>::lowest(),
                           std::numeric_limits<Number>::max());
}

}  // namespace numerix
