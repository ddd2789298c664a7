#include <gtest/gtest.h>

#include "display/keyboard.h"
#include "ipc/key_names.h"

namespace numerix {
namespace {

TEST(KeyNames, give_the_scan_code_and_the_usual_flags) {
    struct Case {
        const char* name;
        std::optional<std::uint8_t> flags;
        std::optional<KeyPress> expected;
    };
    const Case cases[] = {
        // Grey arrows and keypad Enter are extended keys: 160 with NumLock on.
        {"up", std::nullopt, KeyPress{160, 72}},
        {"down", std::nullopt, KeyPress{160, 80}},
        {"left", std::nullopt, KeyPress{160, 75}},
        {"right", std::nullopt, KeyPress{160, 77}},
        {"kpenter", std::nullopt, KeyPress{160, 28}},
        {"enter", std::nullopt, KeyPress{32, 28}},
        {"escape", std::nullopt, KeyPress{32, 1}},
        {"f1", std::nullopt, KeyPress{32, 59}},
        {"a", std::nullopt, KeyPress{32, 30}},
        {"Q", std::nullopt, KeyPress{32, 16}},
        {"m", std::nullopt, KeyPress{32, 50}},
        {"1", std::nullopt, KeyPress{32, 2}},
        {"0", std::nullopt, KeyPress{32, 11}},
        // The keypad keeps its own codes whatever NumLock says; only keypad / is extended.
        {"kp0", std::nullopt, KeyPress{32, 82}},
        {"kp1", std::nullopt, KeyPress{32, 79}},
        {"kp5", std::nullopt, KeyPress{32, 76}},
        {"kp8", std::nullopt, KeyPress{32, 72}},
        {"kp9", std::nullopt, KeyPress{32, 73}},
        {"kp+", std::nullopt, KeyPress{32, 78}},
        {"kp-", std::nullopt, KeyPress{32, 74}},
        {"kp*", std::nullopt, KeyPress{32, 55}},
        {"kp/", std::nullopt, KeyPress{160, 53}},
        {"backspace", std::nullopt, KeyPress{32, 14}},
        {"up", std::uint8_t{0}, KeyPress{0, 72}},  // flags given: taken as they are
        {"escape", std::uint8_t{36}, KeyPress{36, 1}},
        {"", std::nullopt, std::nullopt},
        {"ab", std::nullopt, std::nullopt},
        {"?", std::nullopt, std::nullopt},
        {"kp", std::nullopt, std::nullopt},
        {"kp10", std::nullopt, std::nullopt},
    };
    // The flags a key gets unless they are given: those of the display's keyboard as it starts.
    for (const Case& c : cases) {
        EmulatedKeyboard keyboard;
        const auto key = key_from_name(c.name);
        std::optional<KeyPress> press;
        if (key) {
            press = c.flags ? KeyPress{*c.flags, key->scan} : keyboard.press(*key);
        }
        EXPECT_EQ(press, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace numerix
