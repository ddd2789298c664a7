#include "key_names.h"

#include <cctype>

#include "device/device.h"

namespace numerix {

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
        {"f1", {scan_code::f1, false}},
        {"kp+", {scan_code::keypad_plus, false}},
        {"kp-", {scan_code::keypad_minus, false}},
        {"kp*", {scan_code::keypad_multiply, false}},
        {"kp/", {scan_code::keypad_divide, true}},
        {"numlock", {scan_code::num_lock, false}},
        {"capslock", {scan_code::caps_lock, false}},
    };
    // Scan codes of the main block, in the order of the keyboard's rows.
    static constexpr std::string_view digit_row = "1234567890";  // 2..11
    static constexpr std::string_view letter_rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static constexpr std::uint8_t letter_row_start[] = {16, 30, 44};

    for (const Named& key : named) {
        if (key.name == name) {
            return key.key;
        }
    }
    if (name.size() == 3 && name.starts_with("kp") &&
        std::isdigit(static_cast<unsigned char>(name[2]))) {
        return PcKey{scan_code::keypad_digits[name[2] - '0'], false};
    }
    if (name.size() == 1) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        if (const auto at = digit_row.find(c); at != std::string_view::npos) {
            return PcKey{static_cast<std::uint8_t>(2 + at), false};
        }
        for (std::size_t row = 0; row < 3; ++row) {
            if (const auto at = letter_rows[row].find(c); at != std::string_view::npos) {
                return PcKey{static_cast<std::uint8_t>(letter_row_start[row] + at), false};
            }
        }
    }
    return std::nullopt;
}

}  // namespace numerix
