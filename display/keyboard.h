#pragma once
// The display's own keyboard, as an emulator keeps one. On a PC the lock states live in the
// machine, NumLock on from start-up and CapsLock off, and the programs match those flags
// exactly; the host's lock states belong to another keyboard and mean nothing here. So the
// display keeps the locks itself: NumLock starts on and CapsLock off, the NumLock and CapsLock
// keys of any view (the window, a browser, numerix-ctl) toggle them, and every other key
// carries the flags of these locks and of the modifier keys held on the view it came from.

#include <cstdint>
#include <optional>

#include "ipc/protocol.h"
#include "platform/device.h"

namespace numerix {

// Scan codes of the two lock keys; they toggle the display's locks and reach no program.
namespace scan_code {
constexpr std::uint8_t caps_lock = 58;
constexpr std::uint8_t num_lock = 69;
}  // namespace scan_code

constexpr bool is_lock_key(PcKey key) {
    return !key.extended && (key.scan == scan_code::caps_lock || key.scan == scan_code::num_lock);
}

// The modifier keys held on a view when a key is pressed.
struct HeldModifiers {
    bool left_shift = false;
    bool right_shift = false;
    bool ctrl = false;
    bool alt = false;
};

class EmulatedKeyboard {
  public:
    // A lock key toggles its lock and gives nothing; any other key gives the press a program
    // receives.
    std::optional<KeyPress> press(PcKey key, HeldModifiers held = {});

    bool num_lock() const { return num_lock_; }
    bool caps_lock() const { return caps_lock_; }

  private:
    bool num_lock_ = true;
    bool caps_lock_ = false;
};

}  // namespace numerix
