#include <gtest/gtest.h>

#include <set>

#include "device/device.h"
#include "display/key_places.h"
#include "display/web/browser_input.h"

namespace numerix {
namespace {

TEST(BrowserInput, messages_of_the_page_give_moves_buttons_and_keys) {
    struct Case {
        const char* message;
        std::optional<BrowserInput> expected;
    };
    constexpr PcKey arrow_up{scan_code::up, true};
    const Case cases[] = {
        {"move 12 34", PointerMoved{{12, 34}}},
        {"move -5 900", PointerMoved{{-5, 900}}},  // clamped by the display, as any move
        {"press left 1 2", ButtonChanged{mouse_button::left, true, {1, 2}}},
        {"release right 639 479", ButtonChanged{mouse_button::right, false, {639, 479}}},
        {"key ArrowUp", KeyPressed{arrow_up, {}}},
        {"key ArrowUp left-shift", KeyPressed{arrow_up, {.left_shift = true}}},
        {"key ArrowUp alt right-shift ctrl",
         KeyPressed{arrow_up, {.right_shift = true, .ctrl = true, .alt = true}}},
        {"key NumLock", OtherKey{}},  // the display's locks are its own
        {"key CapsLock alt", OtherKey{}},
        {"key MediaPlayPause ctrl", OtherKey{}},
        {"key ", OtherKey{}},                      // a key the browser has no name for
        {"key ShiftLeft left-shift", OtherKey{}},  // held, not pressed, for the programs
        // The character typed, whatever the key's place: 1 is Shift and the key of & on a
        // French keyboard, * the key right of the letters' row there.
        {"key Digit1 U+31 left-shift", KeyPressed{{2, false, U'1'}, {.left_shift = true}}},
        {"key Digit1 U+26", KeyPressed{{2, false, U'&'}, {}}},
        {"key Backslash U+2a", KeyPressed{{43, false, U'*'}, {}}},
        {"key Digit2 U+E9 alt", KeyPressed{{3, false, U'é'}, {.alt = true}}},
        {"key  U+31", OtherKey{}},  // a character from no key's place
        // Malformed: the browser is cut off.
        {"", std::nullopt},
        {"move 12", std::nullopt},
        {"move 12 34 56", std::nullopt},
        {"move 1x 2", std::nullopt},
        {"move  1 2", std::nullopt},
        {"press middle 1 2", std::nullopt},
        {"jump 1 2", std::nullopt},
        {"key ArrowUp ctrl ctrl", std::nullopt},
        {"key ArrowUp meta", std::nullopt},
        {"keydown ArrowUp", std::nullopt},
        {"key Digit1 U+", std::nullopt},
        {"key Digit1 U+0", std::nullopt},
        {"key Digit1 U+3G", std::nullopt},
        {"key Digit1 U+-31", std::nullopt},
        {"key Digit1 U+D800", std::nullopt},
        {"key Digit1 U+110000", std::nullopt},
        {"key Digit1 left-shift U+31", std::nullopt},
        {"move 1 99999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_browser_input(c.message), c.expected) << '"' << c.message << '"';
    }
    EXPECT_EQ(parse_browser_input("key " + std::string(70, 'A')), std::nullopt)
        << "longer than any message of the page";
}

TEST(KeyTable, gives_the_pc_key_at_each_place_of_the_keyboard) {
    struct Case {
        std::string_view code;
        std::uint16_t usb_usage;
        PcKey pc;
    };
    const Case cases[] = {
        {"ArrowUp", 0x52, {scan_code::up, true}},
        {"ArrowDown", 0x51, {scan_code::down, true}},
        {"ArrowLeft", 0x50, {scan_code::left, true}},
        {"ArrowRight", 0x4F, {scan_code::right, true}},
        {"Numpad8", 0x60, {scan_code::up, false}},
        {"Enter", 0x28, {scan_code::enter, false}},
        {"NumpadEnter", 0x58, {scan_code::enter, true}},
        {"Escape", 0x29, {scan_code::escape, false}},
        {"F1", 0x3A, {scan_code::f1, false}},
        // Letters by place: the key right of Tab is Q on a QWERTY keyboard, A on an AZERTY one.
        {"KeyQ", 0x14, {16, false}},
        {"KeyA", 0x04, {30, false}},
        {"KeyZ", 0x1D, {44, false}},
        {"Digit1", 0x1E, {2, false}},
        {"Digit0", 0x27, {11, false}},
    };
    for (const Case& c : cases) {
        const KeyPlace* place = key_named(c.code);
        ASSERT_NE(place, nullptr) << c.code;
        EXPECT_EQ(place->pc, c.pc) << c.code;
        EXPECT_EQ(place->usb_usage, c.usb_usage) << c.code;
        EXPECT_EQ(key_at_usage(c.usb_usage), place) << c.code;
    }
    EXPECT_EQ(key_named("F12"), nullptr) << "the window keeps F12 for its screenshot";
    EXPECT_EQ(key_named("ShiftLeft"), nullptr) << "modifiers are held, not pressed";
    // The host's lock keys never reach the display's locks, from a browser or the window.
    constexpr std::pair<std::string_view, std::uint16_t> lock_keys[] = {{"NumLock", 0x53},
                                                                        {"CapsLock", 0x39}};
    for (const auto& [code, usb_usage] : lock_keys) {
        EXPECT_EQ(key_named(code), nullptr) << code;
        EXPECT_EQ(key_at_usage(usb_usage), nullptr) << code;
    }
}

TEST(KeyTable, names_each_place_and_each_pc_key_once) {
    std::set<std::string_view> codes;
    std::set<std::uint16_t> usages;
    std::set<std::pair<std::uint8_t, bool>> keys;
    for (const KeyPlace& place : key_places) {
        EXPECT_TRUE(codes.insert(place.code).second) << place.code;
        EXPECT_TRUE(usages.insert(place.usb_usage).second) << place.code;
        EXPECT_TRUE(keys.insert({place.pc.scan, place.pc.extended}).second) << place.code;
    }
}

}  // namespace
}  // namespace numerix
