#include <gtest/gtest.h>

#include <cstring>

#include "screen_checks.h"
#include "testing/in_process/scripted_device.h"

namespace numerix {
namespace {

using testing::ScreenCase;

class Screens : public ::testing::TestWithParam<ScreenCase> {};

// Each screen selects the graphics mode, so what an earlier program left is gone; it draws its
// picture, waits for nothing but its own pauses, reads no input and makes no sound.
TEST_P(Screens, draw_their_picture_over_a_cleared_page_and_end) {
    const ScreenCase& screen = GetParam();
    ScriptedDevice device;
    std::memset(device.page().pixels, index_of(Colour::magenta), sizeof device.page().pixels);
    System system{device};
    screen.draw(system);

    screen.check_picture(device.page());
    EXPECT_EQ(system.screen().colour(), screen.left_current);
    EXPECT_EQ(device.now() - Clock::time_point{}, screen.waited);
    EXPECT_EQ(device.mouse_status_calls, 0);
    EXPECT_TRUE(device.tones.empty());
}

INSTANTIATE_TEST_SUITE_P(Each, Screens, ::testing::ValuesIn(testing::screen_cases),
                         testing::screen_case_name);

}  // namespace
}  // namespace numerix
