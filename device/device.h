#pragma once
// What a program gets from the display: the page to draw on, the pointer, key presses, the
// speaker and a clock. The real one talks to numerix-display (ipc/display_client.h); tests use the
// scripted stand-in (testing/in_process/scripted_device.h).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "gfx/geometry.h"
#include "gfx/page.h"

namespace numerix {

// The pointer as the mouse driver reports it: button bits (1 left, 2 right, 4 middle) and the
// position, clamped to the page.
struct MouseState {
    std::uint16_t buttons = 0;
    Point position{};

    constexpr bool operator==(const MouseState&) const = default;
};

namespace mouse_button {
constexpr std::uint16_t left = 1;
constexpr std::uint16_t right = 2;
constexpr std::uint16_t middle = 4;
}  // namespace mouse_button

// Keyboard-state flags that come with every key press.
namespace key_flag {
constexpr std::uint8_t right_shift = 1;
constexpr std::uint8_t left_shift = 2;
constexpr std::uint8_t ctrl = 4;
constexpr std::uint8_t alt = 8;
constexpr std::uint8_t num_lock = 32;
constexpr std::uint8_t caps_lock = 64;
constexpr std::uint8_t extended = 128;  // grey arrows, keypad Enter
}  // namespace key_flag

// Scan codes of the keys the programs trap. The grey arrows share theirs with keypad 8, 4, 6
// and 2, and keypad Enter and keypad / theirs with Enter and /: the extended flag tells them
// apart.
namespace scan_code {
constexpr std::uint8_t escape = 1;
constexpr std::uint8_t backspace = 14;
constexpr std::uint8_t enter = 28;
constexpr std::uint8_t keypad_divide = 53;  // extended
constexpr std::uint8_t keypad_multiply = 55;
constexpr std::uint8_t f1 = 59;
constexpr std::uint8_t up = 72;
constexpr std::uint8_t left = 75;
constexpr std::uint8_t right = 77;
constexpr std::uint8_t down = 80;
constexpr std::uint8_t delete_key = 83;  // extended; keypad . without it
constexpr std::uint8_t keypad_minus = 74;
constexpr std::uint8_t keypad_plus = 78;
// Keypad 0 to 9, by digit.
constexpr std::uint8_t keypad_digits[10] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};
// The two lock keys: numerix-ctl's toggle the display's locks, and they reach no program.
constexpr std::uint8_t caps_lock = 58;
constexpr std::uint8_t num_lock = 69;
}  // namespace scan_code

// A key press: the keyboard's state and the key's place (scan code), which the designed traps
// match, and the character the key typed on the user's keyboard layout, a Unicode code point
// (0 when it typed none: Escape, Enter, Backspace, the arrows, the F keys).
struct KeyPress {
    std::uint8_t flags = 0;
    std::uint8_t scan = 0;
    char32_t character = 0;

    constexpr bool operator==(const KeyPress&) const = default;
};

using Clock = std::chrono::steady_clock;

// Tone lengths are counted in the PC clock's ticks.
constexpr double clock_ticks_per_second = 18.2;

class Device {
  public:
    virtual ~Device() = default;

    virtual PageMemory& page() = 0;

    // The driver's pointer counter: hide lowers it, show raises it but never above 0; the pointer
    // is visible only at 0.
    virtual void hide_pointer() = 0;
    virtual void show_pointer() = 0;
    // The oldest button change no earlier call has reported, with the position at which it
    // happened; otherwise the current state. With nothing new since the last call it may wait
    // for news: a moment while the person is at work, and once a polling loop has found nothing
    // new for a while, until news comes, so that an idle program costs no processor.
    virtual MouseState mouse_status() = 0;
    // For a program with timed work between its mouse readings (a clock on screen): until
    // `deadline`, a mouse_status with nothing new waits for news until then, no longer and no
    // shorter; once it has passed, as without it. A program that keeps time in its polling
    // loop says when the next work falls due, every time.
    virtual void wake_by(Clock::time_point deadline) { (void)deadline; }

    // The next key press meant for this program, if one has arrived. Never waits.
    virtual std::optional<KeyPress> poll_key() = 0;

    // Starts a square-wave tone; returns at once (the caller times the wait on now()).
    virtual void start_tone(int frequency_hz, double duration_ticks) = 0;

    virtual Clock::time_point now() = 0;
    // Waits until `deadline`, or less when a key press arrives first.
    virtual void wait_until(Clock::time_point deadline) = 0;

    // Where a child program finds the same display (the socket path), or empty when this device
    // has no address to hand on.
    virtual std::string display_socket() const { return {}; }
};

}  // namespace numerix
