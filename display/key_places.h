#pragma once
// The keys the display's views hand on, by their place on the keyboard: each key's USB usage
// (which SDL's scan codes are), the name a browser gives it (KeyboardEvent.code), and the PC
// key there. A key is found by where it sits, not by what its cap says, so it means the same on
// every keyboard layout. "Extended" marks the grey keys that share a scan code with a keypad
// key (and keypad Enter and /). The modifier keys are not here: each view says which are held.
// Nor are the lock keys: the display's locks are its own (keyboard.h), so a view drops them.

#include <cstdint>
#include <string_view>

#include "ipc/protocol.h"

namespace numerix {

struct KeyPlace {
    std::uint16_t usb_usage;
    std::string_view code;
    PcKey pc;
};

inline constexpr KeyPlace key_places[] = {
    {0x29, "Escape", {1, false}},
    {0x1E, "Digit1", {2, false}},
    {0x1F, "Digit2", {3, false}},
    {0x20, "Digit3", {4, false}},
    {0x21, "Digit4", {5, false}},
    {0x22, "Digit5", {6, false}},
    {0x23, "Digit6", {7, false}},
    {0x24, "Digit7", {8, false}},
    {0x25, "Digit8", {9, false}},
    {0x26, "Digit9", {10, false}},
    {0x27, "Digit0", {11, false}},
    {0x2D, "Minus", {12, false}},
    {0x2E, "Equal", {13, false}},
    {0x2A, "Backspace", {14, false}},
    {0x2B, "Tab", {15, false}},
    {0x14, "KeyQ", {16, false}},
    {0x1A, "KeyW", {17, false}},
    {0x08, "KeyE", {18, false}},
    {0x15, "KeyR", {19, false}},
    {0x17, "KeyT", {20, false}},
    {0x1C, "KeyY", {21, false}},
    {0x18, "KeyU", {22, false}},
    {0x0C, "KeyI", {23, false}},
    {0x12, "KeyO", {24, false}},
    {0x13, "KeyP", {25, false}},
    {0x2F, "BracketLeft", {26, false}},
    {0x30, "BracketRight", {27, false}},
    {0x28, "Enter", {28, false}},
    {0x04, "KeyA", {30, false}},
    {0x16, "KeyS", {31, false}},
    {0x07, "KeyD", {32, false}},
    {0x09, "KeyF", {33, false}},
    {0x0A, "KeyG", {34, false}},
    {0x0B, "KeyH", {35, false}},
    {0x0D, "KeyJ", {36, false}},
    {0x0E, "KeyK", {37, false}},
    {0x0F, "KeyL", {38, false}},
    {0x33, "Semicolon", {39, false}},
    {0x34, "Quote", {40, false}},
    {0x35, "Backquote", {41, false}},
    {0x31, "Backslash", {43, false}},
    {0x1D, "KeyZ", {44, false}},
    {0x1B, "KeyX", {45, false}},
    {0x06, "KeyC", {46, false}},
    {0x19, "KeyV", {47, false}},
    {0x05, "KeyB", {48, false}},
    {0x11, "KeyN", {49, false}},
    {0x10, "KeyM", {50, false}},
    {0x36, "Comma", {51, false}},
    {0x37, "Period", {52, false}},
    {0x38, "Slash", {53, false}},
    {0x55, "NumpadMultiply", {55, false}},
    {0x2C, "Space", {57, false}},
    {0x3A, "F1", {59, false}},
    {0x3B, "F2", {60, false}},
    {0x3C, "F3", {61, false}},
    {0x3D, "F4", {62, false}},
    {0x3E, "F5", {63, false}},
    {0x3F, "F6", {64, false}},
    {0x40, "F7", {65, false}},
    {0x41, "F8", {66, false}},
    {0x42, "F9", {67, false}},
    {0x43, "F10", {68, false}},
    {0x5F, "Numpad7", {71, false}},
    {0x60, "Numpad8", {72, false}},
    {0x61, "Numpad9", {73, false}},
    {0x56, "NumpadSubtract", {74, false}},
    {0x5C, "Numpad4", {75, false}},
    {0x5D, "Numpad5", {76, false}},
    {0x5E, "Numpad6", {77, false}},
    {0x57, "NumpadAdd", {78, false}},
    {0x59, "Numpad1", {79, false}},
    {0x5A, "Numpad2", {80, false}},
    {0x5B, "Numpad3", {81, false}},
    {0x62, "Numpad0", {82, false}},
    {0x63, "NumpadDecimal", {83, false}},
    {0x44, "F11", {87, false}},
    {0x58, "NumpadEnter", {28, true}},
    {0x54, "NumpadDivide", {53, true}},
    {0x4A, "Home", {71, true}},
    {0x52, "ArrowUp", {72, true}},
    {0x4B, "PageUp", {73, true}},
    {0x50, "ArrowLeft", {75, true}},
    {0x4F, "ArrowRight", {77, true}},
    {0x4D, "End", {79, true}},
    {0x51, "ArrowDown", {80, true}},
    {0x4E, "PageDown", {81, true}},
    {0x49, "Insert", {82, true}},
    {0x4C, "Delete", {83, true}},
};

constexpr const KeyPlace* key_at_usage(std::uint16_t usb_usage) {
    for (const KeyPlace& place : key_places) {
        if (place.usb_usage == usb_usage) {
            return &place;
        }
    }
    return nullptr;
}

constexpr const KeyPlace* key_named(std::string_view code) {
    for (const KeyPlace& place : key_places) {
        if (place.code == code) {
            return &place;
        }
    }
    return nullptr;
}

}  // namespace numerix
