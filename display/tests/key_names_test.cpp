#include <gtest/gtest.h>

#include "display/control_client.h"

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
        {"up", std::uint8_t{0}, KeyPress{0, 72}},  // flags given: taken as they are
        {"escape", std::uint8_t{36}, KeyPress{36, 1}},
        {"", std::nullopt, std::nullopt},
        {"ab", std::nullopt, std::nullopt},
        {"?", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key_from_name(c.name, c.flags), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace numerix
