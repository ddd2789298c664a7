#pragma once
// The key names of numerix-ctl, which the tests that drive the display over the control client
// use too.

#include <optional>
#include <string_view>

#include "protocol.h"

namespace numerix {

// Key names of numerix-ctl: up, down, left, right (the grey arrows), enter, kpenter, escape,
// backspace, delete, f1, kp0 to kp9, kp+, kp-, kp*, kp/, numlock, capslock, a letter or a digit.
std::optional<PcKey> key_from_name(std::string_view name);

// The key of a US keyboard's main block that types `character` (alone or with Shift), carrying
// it; none for a character no such key types.
std::optional<PcKey> us_key_typing(char32_t character);

}  // namespace numerix
