/*
 * Turns a PC key into the press a program receives, folding the display's own locks and the view's
 * held modifiers into one byte of flags.
 */
#include "keyboard.h"

namespace numerix {

std::optional<KeyPress> EmulatedKeyboard::press(PcKey key, HeldModifiers held) {
    if (is_lock_key(key)) {
        // is_lock_key passes only two scan codes, so what is not NumLock here is CapsLock.
        bool& lock = key.scan == scan_code::num_lock ? num_lock_ : caps_lock_;
        lock = !lock;
        return std::nullopt;
    }
    int flags = 0;
    flags |= held.right_shift ? key_flag::right_shift : 0;
    flags |= held.left_shift ? key_flag::left_shift : 0;
    flags |= held.ctrl ? key_flag::ctrl : 0;
    flags |= held.alt ? key_flag::alt : 0;
    flags |= num_lock_ ? key_flag::num_lock : 0;
    flags |= caps_lock_ ? key_flag::caps_lock : 0;
    flags |= key.extended ? key_flag::extended : 0;
    return KeyPress{static_cast<std::uint8_t>(flags), key.scan, key.character};
}

}  // namespace numerix
