/*
 * Settles what the two sides of a duel must agree on: the winner of a round, which names and ids
 * are accepted, and the wording of the tally. The functions keep no state and depend only on their
 * arguments. A name is first decoded as UTF-8, and the later checks on its bytes rely on that.
 */
#include "duel.h"

#include <cstdlib>
#include <tuple>

namespace numerix {

namespace {

// The number of code points of `text`, or nothing when it is not UTF-8 (a stray continuation
// byte, a sequence cut short, an overlong or surrogate form).
std::optional<std::size_t> code_points_of(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the length; 0 marks a byte that cannot start a
        // sequence.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xe  ? 3
                                   : (lead >> 3) == 0x1e ? 4
                                                         : 0;
        // Tested before the loop below, which would otherwise read past the end of the text.
        if (length == 0 || i + length > text.size()) {
            return std::nullopt;
        }
        // The mask keeps the lead byte's payload: 0x1f for two bytes, 0x0f for three, 0x07 for
        // four. 0xC3 0xA9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        char32_t point = length == 1 ? lead : lead & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2) {
                return std::nullopt;
            }
            point = (point << 6) | (next & 0x3f);
        }
        // Indexed by length: the smallest code point that needs that many bytes. 0xC0 0x80 decodes
        // to 0, below 0x80, and is refused as overlong.
        constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < shortest[length] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) {
            return std::nullopt;
        }
        i += length;
    }
    return count;
}

bool is_control(char32_t point) {
    return point < 0x20 || (point >= 0x7f && point < 0xa0);
}

// Whether `text`, known to be UTF-8, holds a control character: C0, DEL or C1 (U+0080 to U+009F,
// written 0xC2 0x80 to 0xC2 0x9F).
bool has_control(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // In valid UTF-8, 0xC2 is only ever a lead byte, and the byte after it equals the code
        // point, so both can be tested without decoding.
        if ((byte < 0x80 && is_control(byte)) ||
            (byte == 0xc2 && i + 1 < text.size() &&
             is_control(static_cast<unsigned char>(text[i + 1])))) {
            return true;
        }
    }
    return false;
}

}  // namespace

DuelWinner duel_winner(int target, const DuelRoundResult& first, const DuelRoundResult& second) {
    const auto standing = [target](const DuelRoundResult& player) {
        // Tuples compare field by field: for a target of 784, results of 780 and 788 are both 4
        // away, so the steps decide, then the seconds.
        return std::tuple{std::llabs(player.result - target), player.steps, player.seconds};
    };
    const auto first_standing = standing(first);
    const auto second_standing = standing(second);
    return first_standing < second_standing   ? DuelWinner::first
           : second_standing < first_standing ? DuelWinner::second
                                              : DuelWinner::neither;
}

std::optional<std::string> player_name_fault(std::string_view name) {
    // Must come first, as has_control expects valid UTF-8. Only the first fault found is returned.
    const std::optional<std::size_t> length = code_points_of(name);
    if (!length) {
        return "is not text in UTF-8";
    }
    if (*length == 0) {
        return "is empty";
    }
    // Counts code points, not bytes: twelve "é" take 24 bytes and still pass.
    if (*length > longest_player_name) {
        return "has more than " + std::to_string(longest_player_name) + " characters";
    }
    if (name.find(',') != std::string_view::npos) {
        return "has a comma";
    }
    if (has_control(name)) {
        return "has a control character";
    }
    return std::nullopt;
}

bool is_duel_id(std::string_view id) {
    if (id.empty() || id.size() > longest_duel_id) {
        return false;
    }
    for (const char c : id) {
        // Only ASCII passes, so the size in bytes tested above is also the number of characters.
        const bool allowed =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

std::string duel_tally_text(const std::array<std::string, 2>& names,
                            const std::array<int, 2>& wins) {
    return names[0] + " : " + std::to_string(wins[0]) + ", " + names[1] + " : " +
           std::to_string(wins[1]);
}

}  // namespace numerix
