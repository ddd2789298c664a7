#include <gtest/gtest.h>

#include <set>

#include "display/web/browser_input.h"
#include "platform/device.h"

namespace numerix {
namespace {

TEST(BrowserInput, messages_of_the_page_give_moves_buttons_and_keys) {
    struct Case {
        const char* message;
        std::optional<BrowserInput> expected;
    };
    const PcKey arrow_up = *pc_key_by_code("ArrowUp");
    const Case cases[] = {
        {"move 12 34", PointerMoved{{12, 34}}},
        {"move -5 900", PointerMoved{{-5, 900}}},  // clamped by the display, as any move
        {"press left 1 2", ButtonChanged{mouse_button::left, true, {1, 2}}},
        {"release right 639 479", ButtonChanged{mouse_button::right, false, {639, 479}}},
        {"keydown ArrowUp", KeyChanged{arrow_up, true}},
        {"keyup ArrowUp", KeyChanged{arrow_up, false}},
        {"keydown MediaPlayPause", OtherKey{}},
        {"keydown ", OtherKey{}},  // a key the browser has no name for
        // Malformed: the browser is cut off.
        {"", std::nullopt},
        {"move 12", std::nullopt},
        {"move 12 34 56", std::nullopt},
        {"move 1x 2", std::nullopt},
        {"move  1 2", std::nullopt},
        {"press middle 1 2", std::nullopt},
        {"jump 1 2", std::nullopt},
        {"keydown Key A", std::nullopt},
        {"move 1 99999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_browser_input(c.message), c.expected) << '"' << c.message << '"';
    }
    EXPECT_EQ(parse_browser_input("keydown " + std::string(70, 'A')), std::nullopt)
        << "longer than any message of the page";
}

TEST(KeyTable, gives_the_pc_scan_codes_of_the_keys_the_programs_trap) {
    struct Case {
        std::string_view code;
        std::uint8_t scan;
        bool extended;
    };
    const Case cases[] = {
        {"ArrowUp", scan_code::up, true},
        {"ArrowDown", scan_code::down, true},
        {"ArrowLeft", scan_code::left, true},
        {"ArrowRight", scan_code::right, true},
        {"Numpad8", scan_code::up, false},
        {"Enter", scan_code::enter, false},
        {"NumpadEnter", scan_code::enter, true},
        {"Escape", scan_code::escape, false},
        {"F1", scan_code::f1, false},
        {"KeyQ", 16, false},
        {"KeyA", 30, false},
        {"KeyZ", 44, false},
        {"Digit1", 2, false},
        {"Digit0", 11, false},
    };
    for (const Case& c : cases) {
        const PcKey* key = pc_key_by_code(c.code);
        ASSERT_NE(key, nullptr) << c.code;
        EXPECT_EQ(key->scan, c.scan) << c.code;
        EXPECT_EQ(key->extended, c.extended) << c.code;
        EXPECT_EQ(pc_key_by_usage(key->usb_usage), key) << c.code;
    }
    EXPECT_EQ(pc_key_by_code("F12"), nullptr) << "the window keeps F12 for its screenshot";
}

TEST(KeyTable, names_each_key_and_each_scan_code_once) {
    std::set<std::string_view> codes;
    std::set<std::uint16_t> usages;
    std::set<std::pair<std::uint8_t, bool>> scans;
    for (const PcKey& key : pc_keys) {
        EXPECT_TRUE(codes.insert(key.code).second) << key.code;
        EXPECT_TRUE(usages.insert(key.usb_usage).second) << key.code;
        EXPECT_TRUE(scans.insert({key.scan, key.extended}).second) << key.code;
    }
}

}  // namespace
}  // namespace numerix
