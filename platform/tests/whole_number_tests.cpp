/*
 * Pins down which texts count as whole numbers: whole_number_in takes explicit bounds, while
 * whole_number uses the limits of a type, int unless another is named. Both report a refusal as an
 * empty optional, without a reason.
 */
#include "platform/whole_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace numerix {
namespace {

TEST(WholeNumber, only_a_text_that_is_all_digits_and_in_range_is_a_number) {
    struct Case {
        const char* text;
        std::optional<int> expected;  // from 1 to 999
    };
    // Both bounds are included, and leading zeros are accepted. Blanks and a plus sign are
    // refused, unlike in NumberReader, which skips blanks and takes "+5".
    const Case cases[] = {
        {"1", 1},
        {"999", 999},
        {"007", 7},
        {"0", std::nullopt},
        {"1000", std::nullopt},
        {"-5", std::nullopt},
        {"", std::nullopt},
        {" 7", std::nullopt},
        {"7 ", std::nullopt},
        {"+7", std::nullopt},
        {"7x", std::nullopt},
        {"x7", std::nullopt},
        {"7.0", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(whole_number_in(c.text, 1, 999), c.expected) << '"' << c.text << '"';
    }
}

TEST(WholeNumber, the_whole_range_of_a_type_reads_and_one_past_it_does_not) {
    EXPECT_EQ(whole_number("-2147483648"), std::numeric_limits<int>::min());
    EXPECT_EQ(whole_number("2147483647"), std::numeric_limits<int>::max());
    EXPECT_EQ(whole_number("2147483648"), std::nullopt);
    EXPECT_EQ(whole_number<std::uint64_t>("18446744073709551615"),
              std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(whole_number<std::uint64_t>("18446744073709551616"), std::nullopt);
    EXPECT_EQ(whole_number<std::uint16_t>("65535"), 65535);
    EXPECT_EQ(whole_number<std::uint16_t>("65536"), std::nullopt);
    // A negative text is refused for an unsigned type instead of wrapping round to 65535.
    EXPECT_EQ(whole_number<std::uint16_t>("-1"), std::nullopt);
}

}  // namespace
}  // namespace numerix
