/*
 * Turns one text message from a browser into one typed input, or nothing when it is malformed.
 * parse_browser_input() checks the length, splits the message into words and picks the form by the
 * first word and the word count; key messages, whose length varies, go on to key_pressed(). The
 * words are views into the message, but the helpers turn them into values before the input is
 * returned.
 */
#include "browser_input.h"

#include <string>
#include <vector>

#include "device/device.h"
#include "display/key_places.h"
#include "platform/whole_number.h"

namespace numerix {

namespace {

std::vector<std::string_view> words_of(std::string_view message) {
    std::vector<std::string_view> words;
    // Two spaces in a row give an empty word, while a trailing space gives none: "key  ctrl" is
    // "key", "" and "ctrl", so a nameless key keeps its place before the modifiers.
    while (!message.empty()) {
        const auto space = message.find(' ');
        words.push_back(message.substr(0, space));
        message = space == std::string_view::npos ? std::string_view{} : message.substr(space + 1);
    }
    return words;
}

std::optional<int> number(std::string_view text) {
    return whole_number(text);
}

std::optional<Point> point(std::string_view x, std::string_view y) {
    const auto column = number(x);
    const auto row = number(y);
    if (!column || !row) {
        return std::nullopt;
    }
    return Point{*column, *row};
}

std::optional<std::uint16_t> button(std::string_view name) {
    if (name == "left") {
        return mouse_button::left;
    }
    if (name == "right") {
        return mouse_button::right;
    }
    return std::nullopt;
}

// Sets the modifier a word names; false when it names none or one already set.
bool hold(HeldModifiers& held, std::string_view word) {
    bool* modifier = word == "left-shift"    ? &held.left_shift
                     : word == "right-shift" ? &held.right_shift
                     : word == "ctrl"        ? &held.ctrl
                     : word == "alt"         ? &held.alt
                                             : nullptr;
    if (!modifier || *modifier) {
        return false;
    }
    *modifier = true;
    return true;
}

// "U+E9": the code point of a Unicode character, 1 to 6 hexadecimal digits.
std::optional<char32_t> code_point(std::string_view word) {
    // The sizes count the "U+": 3 is one digit, 8 is six, as in "U+10FFFF".
    if (!word.starts_with("U+") || word.size() < 3 || word.size() > 8) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data() + 2, end, value, 16);
    // Parsing must reach the end, so "U+4G" fails. Zero is refused because key_pressed() uses it
    // for no character, and surrogates because they are no characters on their own.
    if (error != std::errc{} || stop != end || value == 0 || value > 0x10FFFF ||
        (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    return static_cast<char32_t>(value);
}

std::optional<BrowserInput> key_pressed(const std::vector<std::string_view>& words) {
    // Modifiers start at word 2 in "key ArrowUp ctrl", but at word 3 in "key KeyA U+61 ctrl".
    std::size_t modifiers_from = 2;
    char32_t character = 0;
    if (words.size() > 2 && words[2].starts_with("U+")) {
        const auto typed = code_point(words[2]);
        if (!typed) {
            return std::nullopt;
        }
        character = *typed;
        modifiers_from = 3;
    }
    HeldModifiers held;
    for (std::size_t i = modifiers_from; i < words.size(); ++i) {
        if (!hold(held, words[i])) {
            return std::nullopt;
        }
    }
    // Some keys have no name in some browsers: the word is then empty or missing.
    const KeyPlace* place = words.size() >= 2 ? key_named(words[1]) : nullptr;
    // Reached only after the other words have passed, so an unknown key with a bad modifier is
    // malformed, not an OtherKey.
    if (!place) {
        return OtherKey{};
    }
    // A copy, as the character belongs to this press and not to the shared key place.
    PcKey key = place->pc;
    key.character = character;
    return KeyPressed{key, held};
}

}  // namespace

std::optional<BrowserInput> parse_browser_input(std::string_view message) {
    if (message.size() > max_browser_message) {
        return std::nullopt;
    }
    const auto words = words_of(message);
    // The word count is tested before any word is read, since an empty message has none.
    if (words.size() == 3 && words[0] == "move") {
        if (const auto at = point(words[1], words[2])) {
            return PointerMoved{*at};
        }
    } else if (words.size() == 4 && (words[0] == "press" || words[0] == "release")) {
        const auto which = button(words[1]);
        const auto at = point(words[2], words[3]);
        if (which && at) {
            return ButtonChanged{*which, words[0] == "press", *at};
        }
    } else if (!words.empty() && words[0] == "key") {
        return key_pressed(words);
    }
    // Also reached when the form was right but a button or coordinate was not.
    return std::nullopt;
}

}  // namespace numerix
