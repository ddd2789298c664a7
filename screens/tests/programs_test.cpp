#include <gtest/gtest.h>

#include <filesystem>

#include "screen_checks.h"
#include "testing/headless/headless.h"

namespace numerix {
namespace {

using testing::HeadlessDisplay;
using testing::ScreenCase;

class ScreenPrograms : public ::testing::TestWithParam<ScreenCase> {};

// The real program on a display: it ends by itself with status 0, writes nothing, and its
// picture stays on the display for whatever runs next.
TEST_P(ScreenPrograms, end_by_themselves_and_leave_their_picture_on_the_display) {
    const ScreenCase& screen = GetParam();
    HeadlessDisplay display;
    auto program = display.start(screen.program);
    EXPECT_EQ(program.wait_for_exit(), 0) << program.output();
    EXPECT_EQ(program.output(), "");
    screen.check_picture(display.page());
    EXPECT_TRUE(display.tones().empty());
    EXPECT_TRUE(std::filesystem::is_empty(display.folder())) << "no file written";
}

INSTANTIATE_TEST_SUITE_P(Each, ScreenPrograms, ::testing::ValuesIn(testing::screen_cases),
                         testing::screen_case_name);

}  // namespace
}  // namespace numerix
