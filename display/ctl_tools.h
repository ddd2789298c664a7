#pragma once
// What numerix-ctl, and the tests that drive the display as it does, make of names and of the
// page: key names, the text grid as text, shots as PNG files.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/page.h"
#include "ipc/protocol.h"
#include "platform/result.h"

namespace numerix {

// The 30 rows of the text grid in UTF-8, blanks at the end of each row left off.
std::vector<std::string> text_grid_rows(const PageMemory& page);

// Key names of numerix-ctl: up, down, left, right (the grey arrows), enter, kpenter, escape,
// backspace, f1, kp0 to kp9, kp+, kp-, kp*, kp/, numlock, capslock, a letter or a digit.
std::optional<PcKey> key_from_name(std::string_view name);

// A shot of the page as an indexed PNG, with the pointer drawn over it when asked (and visible).
Status write_shot(const std::filesystem::path& file, const PageMemory& page,
                  const std::optional<PointerReport>& pointer);

}  // namespace numerix
