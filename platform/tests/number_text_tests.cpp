/*
 * Pins the exact text of three ways to write a whole number, and the run of blanks that leads from
 * a column to the next print zone.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

namespace numerix {
namespace {

// The padded form has a blank or the minus sign in front and a blank behind. The three-column form
// aligns to the right, and 1000 shows that it widens rather than cuts.
TEST(NumberText, each_form_writes_the_digits_with_its_own_blanks) {
    struct Case {
        long number;
        const char* padded;
        const char* compact;
        const char* three_columns;
    };
    const Case cases[] = {
        {0, " 0 ", "0", "  0"},
        {7, " 7 ", "7", "  7"},
        {-12, "-12 ", "-12", "-12"},
        {-5, "-5 ", "-5", " -5"},
        {999, " 999 ", "999", "999"},
        {1000, " 1000 ", "1000", "1000"},
        {1234567, " 1234567 ", "1234567", "1234567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(padded_form(c.number), c.padded);
        EXPECT_EQ(compact_form(c.number), c.compact);
        EXPECT_EQ(three_columns_form(c.number), c.three_columns);
    }
}

// The length is 14 less the column's remainder by 14: column 17 leaves 3, hence 11 blanks.
TEST(NumberText, zone_separator_reaches_the_next_fourteen_column_zone) {
    EXPECT_EQ(zone_separator(0), std::string(14, ' '));
    EXPECT_EQ(zone_separator(3), std::string(11, ' '));
    EXPECT_EQ(zone_separator(13), " ");
    // A line that has just filled a zone moves on to the following one.
    EXPECT_EQ(zone_separator(14), std::string(14, ' '));
    EXPECT_EQ(zone_separator(17), std::string(11, ' '));
}

}  // namespace
}  // namespace numerix
