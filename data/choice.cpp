/*
 * Turns a choice into one word of text and back, and takes the draw out of a Record. choice_text
 * and choice_from_text must agree on the layout: colons part the number, the values and the
 * digits, commas part the values. Reading cuts the text from the left, and one bad field refuses
 * the whole text.
 */
#include "choice.h"

#include <algorithm>

#include "platform/whole_number.h"

namespace numerix {

namespace {

// The part of `text` up to `separator` (all of it when there is none); `text` keeps the rest.
std::string_view take_until(std::string_view& text, char separator) {
    const auto at = text.find(separator);
    const std::string_view part = text.substr(0, at);
    // Without a separator `at` is npos, and npos + 1 would wrap to 0 and hand the whole text back
    // as the rest.
    text = at == std::string_view::npos ? std::string_view{} : text.substr(at + 1);
    return part;
}

std::optional<ChosenPuzzle> puzzle_from_text(std::string_view values, std::string_view digits) {
    ChosenPuzzle puzzle;
    // Two commas make 2 + 1 = 3 fields, not six. Counting first means the loop below can leave no
    // extra value unread.
    if (std::count(values.begin(), values.end(), ',') + 1 != std::ssize(puzzle.values)) {
        return std::nullopt;
    }
    for (int& value : puzzle.values) {
        const auto number = whole_number(take_until(values, ','));
        if (!number) {
            return std::nullopt;
        }
        value = *number;
    }
    // `digits` is all that followed the second colon, so a third colon fails here too.
    if (digits.size() != puzzle.digits.size() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < puzzle.digits.size(); ++i) {
        puzzle.digits[i] = digits[i] - '0';
    }
    return puzzle;
}

}  // namespace

ChosenPuzzle chosen_puzzle_of(const Record& record) {
    ChosenPuzzle puzzle;
    // A Record's values beyond the first six are not part of the draw.
    std::copy_n(record.values.begin(), puzzle.values.size(), puzzle.values.begin());
    puzzle.digits = record.digits;
    return puzzle;
}

std::string puzzle_text(const ChosenPuzzle& puzzle) {
    std::string text;
    for (int value : puzzle.values) {
        text += std::to_string(value);
        text += ' ';
    }
    text += "-> ";
    for (int digit : puzzle.digits) {
        text += std::to_string(digit);
    }
    return text;
}

std::string choice_text(const Choice& choice) {
    std::string text = std::to_string(choice.number);
    if (choice.puzzle) {
        // Only the first value follows a colon. A trailing comma would make puzzle_from_text count
        // seven fields.
        const char* separator = ":";
        for (int value : choice.puzzle->values) {
            text += separator;
            text += std::to_string(value);
            separator = ",";
        }
        text += ':';
        for (int digit : choice.puzzle->digits) {
            text += std::to_string(digit);
        }
    }
    return text;
}

std::optional<Choice> choice_from_text(std::string_view text) {
    const auto colon = text.find(':');
    const auto number = whole_number_in(text.substr(0, colon), 0, highest_record_number);
    if (!number) {
        return std::nullopt;
    }
    Choice choice{*number, std::nullopt};
    if (colon == std::string_view::npos) {
        return choice;
    }
    std::string_view rest = text.substr(colon + 1);
    const std::string_view values = take_until(rest, ':');
    choice.puzzle = puzzle_from_text(values, rest);
    // A colon promises a draw: "7:" is refused, not read as the number alone.
    if (!choice.puzzle) {
        return std::nullopt;
    }
    return choice;
}

}  // namespace numerix
