#pragma once
// The text grid of a page read back as text, as numerix-ctl prints it and the tests read it.

#include <string>
#include <vector>

#include "page.h"

namespace numerix {

// The 30 rows of the text grid in UTF-8, blanks at the end of each row left off.
std::vector<std::string> text_grid_rows(const PageMemory& page);

}  // namespace numerix
