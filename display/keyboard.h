#pragma once
// The display's own keyboard, as an emulator keeps one. On a PC the lock states live in the
// machine, NumLock on from start-up and CapsLock off, and the programs match those flags
// exactly, so with NumLock off or CapsLock on their keys do nothing. The host's lock keys belong
// to another keyboard: the views (the window, a browser) never hand them on, so the display's
// NumLock stays on and its CapsLock off whatever a person's lock keys do, and every key works.
// Only numerix-ctl's lock keys toggle them, for tests of what the programs do then. Every other
// key carries the flags of these locks and of the modifier keys held on the view it came from.

#include <cstdint>
#include <optional>

#include "device/device.h"
#include "ipc/protocol.h"

namespace numerix {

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

  private:
    bool num_lock_ = true;
    bool caps_lock_ = false;
};

}  // namespace numerix
