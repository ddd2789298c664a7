#pragma once
// What a browser tells the display, as short text messages:
//
//   move X Y                  the pointer is over page pixel X Y
//   press left|right X Y      a button went down there
//   release left|right X Y    and up
//   key CODE [U+HEX] [MODIFIER...]
//                             a key went down (again, while it is held), by its place on the
//                             keyboard: KeyboardEvent.code ("KeyA", "ArrowUp", "NumpadEnter");
//                             then the character it typed on the user's layout, when it typed
//                             one (KeyboardEvent.key of one character), as its code point in
//                             hexadecimal ("U+31" for 1, "U+E9" for é); then the modifier keys
//                             held, each once, among left-shift, right-shift, ctrl and alt
//
// Anything else is malformed, and the browser that sent it is cut off.

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "display/keyboard.h"
#include "gfx/geometry.h"
#include "ipc/protocol.h"

namespace numerix {

struct PointerMoved {
    Point position;
    bool operator==(const PointerMoved&) const = default;
};

struct ButtonChanged {
    std::uint16_t button;  // mouse_button::left or right
    bool pressed;
    Point position;
    bool operator==(const ButtonChanged&) const = default;
};

struct KeyPressed {
    PcKey key;
    HeldModifiers held;
    bool operator==(const KeyPressed& other) const {
        return key == other.key && held.left_shift == other.held.left_shift &&
               held.right_shift == other.held.right_shift && held.ctrl == other.held.ctrl &&
               held.alt == other.held.alt;
    }
};

// A key the programs never see (one no PC keyboard has).
struct OtherKey {
    bool operator==(const OtherKey&) const = default;
};

// Not a message: the browser's connection has ended, and the buttons it held come up.
struct BrowserGone {
    bool operator==(const BrowserGone&) const = default;
};

using BrowserInput = std::variant<PointerMoved, ButtonChanged, KeyPressed, OtherKey, BrowserGone>;

// Longer messages are never sent by the page.
constexpr std::size_t max_browser_message = 64;

// The input a message says, or nothing when it is malformed.
std::optional<BrowserInput> parse_browser_input(std::string_view message);

}  // namespace numerix
