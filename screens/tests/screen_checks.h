#pragma once
// What each screen leaves on the page, checked the same way whether the screen was drawn in
// process or by the real program on a display.

#include <array>
#include <chrono>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "gfx/page.h"
#include "runtime/system.h"
#include "screens/screens.h"

namespace numerix::testing {

// The shadow pass, the face pass over it, and nothing outside x 215 to 439, y 222 to 241.
void check_splash_picture(const PageMemory& page);
// The red frame, the three button pictures and the hourglass, and nothing else.
void check_panel_picture(const PageMemory& page);
// The bar with its solid rounded ends and the five-row box, and nothing else.
void check_arcs_picture(const PageMemory& page);
// The bar all dark grey, the fan dark grey or black, no red anywhere, nothing else.
void check_wipe_end_picture(const PageMemory& page);

struct ScreenCase {
    const char* program;
    void (*draw)(System&);
    void (*check_picture)(const PageMemory&);
    Colour left_current;
    std::chrono::microseconds waited;  // the pauses, all together
};

// wipe pauses 5000 counts at each of 221 + 215 steps, 2500 at 2 x 175 and 2000 at 2 x 216.
constexpr std::array<ScreenCase, 4> screen_cases = {{
    {"splash", splash, check_splash_picture, Colour::light_grey, {}},
    {"panel", panel, check_panel_picture, Colour::brown, {}},
    {"arcs", arcs, check_arcs_picture, Colour::dark_grey, {}},
    {"wipe", wipe, check_wipe_end_picture, Colour::dark_grey,
     std::chrono::microseconds{2180000 + 875000 + 864000}},
}};

inline void PrintTo(const ScreenCase& screen, std::ostream* out) {
    *out << screen.program;
}

inline std::string screen_case_name(const ::testing::TestParamInfo<ScreenCase>& info) {
    return info.param.program;
}

}  // namespace numerix::testing
