#pragma once
// Program start and end. A program's main is
//
//     int main() { return numerix::program_main("entry", [](numerix::System& system) { ... }); }
//
// program_main connects to the display (starting numerix-display when none answers), runs the
// body, and turns ProgramEnd into exit status 0 and ProgramFailure into 1. Files are closed by
// the unwinding.

#include <functional>
#include <string_view>

#include "system.h"

namespace numerix {

int program_main(std::string_view program_name, const std::function<void(System&)>& body);

}  // namespace numerix
