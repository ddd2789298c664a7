/*
 * Runs the built glyph-sheet program through the shell and judges it by its exit status and by the
 * eight signature bytes at the head of the PNG file it writes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "testing/temp_folder.h"

namespace numerix {
namespace {

TEST(GlyphSheet, writes_one_png_and_refuses_a_missing_argument) {
    const testing::TempFolder folder;
    const std::string program = std::string{NUMERIX_BIN_DIR} + "/glyph-sheet";
    const std::string sheet = (folder / "sheet.png").string();
    ASSERT_EQ(std::system((program + " '" + sheet + "' 2").c_str()), 0);
    EXPECT_EQ(folder.read("sheet.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_NE(std::system((program + " 2>/dev/null").c_str()), 0);
}

}  // namespace
}  // namespace numerix
