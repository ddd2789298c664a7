#include "key_names.h"

#include <cctype>
#include <string_view>

#include "device/device.h"

namespace numerix {

std::optional<PcKey> us_key_typing(char32_t character) {
    // The main block's rows, each a run of consecutive scan codes from its first, as the key
    // types the character alone and with Shift.
    struct Row {
        std::uint8_t first_scan;
        std::u32string_view plain;
        std::u32string_view shifted;
    };
    static constexpr Row rows[] = {
        {2, U"1234567890-=", U"!@#$%^&*()_+"},
        {16, U"qwertyuiop[]", U"QWERTYUIOP{}"},
        {30, U"asdfghjkl;'`", U"ASDFGHJKL:\"~"},
        {43, U"\\zxcvbnm,./", U"|ZXCVBNM<>?"},
        {57, U" ", U""},
    };
    for (const Row& row : rows) {
        for (const auto keys : {row.plain, row.shifted}) {
            if (const auto at = keys.find(character); at != std::u32string_view::npos) {
                return PcKey{static_cast<std::uint8_t>(row.first_scan + at), false, character};
            }
        }
    }
    return std::nullopt;
}

std::optional<PcKey> key_from_name(std::string_view name) {
    struct Named {
        std::string_view name;
        PcKey key;
    };
    static constexpr Named named[] = {
        {"up", {scan_code::up, true}},
        {"down", {scan_code::down, true}},
        {"left", {scan_code::left, true}},
        {"right", {scan_code::right, true}},
        {"enter", {scan_code::enter, false}},
        {"kpenter", {scan_code::enter, true}},
        {"escape", {scan_code::escape, false}},
        {"backspace", {scan_code::backspace, false}},
        {"delete", {scan_code::delete_key, true}},
        {"f1", {scan_code::f1, false}},
        {"kp+", {scan_code::keypad_plus, false}},
        {"kp-", {scan_code::keypad_minus, false}},
        {"kp*", {scan_code::keypad_multiply, false}},
        {"kp/", {scan_code::keypad_divide, true}},
        {"numlock", {scan_code::num_lock, false}},
        {"capslock", {scan_code::caps_lock, false}},
    };
    for (const Named& key : named) {
        if (key.name == name) {
            return key.key;
        }
    }
    if (name.size() == 3 && name.starts_with("kp") &&
        std::isdigit(static_cast<unsigned char>(name[2]))) {
        return PcKey{scan_code::keypad_digits[name[2] - '0'], false};
    }
    // A letter or a digit names the key that types it on a US keyboard; the key carries no
    // character unless one is given.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        if (auto key = us_key_typing(
                static_cast<char32_t>(std::tolower(static_cast<unsigned char>(name[0]))))) {
            key->character = 0;
            return key;
        }
    }
    return std::nullopt;
}

}  // namespace numerix
