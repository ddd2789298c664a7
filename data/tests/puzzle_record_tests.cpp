/*
 * Checks the conversion between a stored `Record` and the `Puzzle` that is played, in both
 * directions. Records built by hand go through `puzzle_of`, which must give either the expected
 * draw or an error naming the first thing wrong. Dealt draws then go through `record_of` and back,
 * and must return unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "data/choice.h"
#include "data/puzzle_record.h"

namespace numerix {
namespace {

// Fills only the first six values. The rest stay as a new `Record` has them, and a test that needs
// one sets it afterwards.
Record record_with(std::array<int, 3> digits, std::array<int, 6> values) {
    Record record;
    record.digits = digits;
    std::copy(values.begin(), values.end(), record.values.begin());
    record.number = 4;
    return record;
}

TEST(PuzzleRecord,
     a_record_holds_its_first_six_values_and_its_digits_as_one_number_or_says_why_not) {
    struct Case {
        const char* what;
        Record record;
        std::variant<Puzzle, std::string> expected;  // or the error's reason
    };
    Record tail_ignored = record_with({3, 5, 7}, {100, 75, 50, 25, 3, 6});
    // 12 is not a value of the game, so reading past the sixth would make this case fail.
    tail_ignored.values[6] = 12;  // values 7 to 11 are no part of the draw
    // The digits 3, 5, 7 make 3 * 100 + 5 * 10 + 7 = 357, and 0, 0, 7 make 7. Messages count
    // values from 1, so "value 6" is index 5.
    const Case cases[] = {
        {"a draw", record_with({3, 5, 7}, {100, 75, 50, 25, 3, 6}),
         Puzzle{{100, 75, 50, 25, 3, 6}, 357}},
        {"values past the sixth", tail_ignored, Puzzle{{100, 75, 50, 25, 3, 6}, 357}},
        {"leading zeros", record_with({0, 0, 7}, {1, 1, 2, 2, 10, 9}),
         Puzzle{{1, 1, 2, 2, 10, 9}, 7}},
        {"a sixth value not of the game", record_with({3, 5, 7}, {100, 75, 50, 25, 3, 12}),
         "value 6 is 12, not one of 1 to 10, 25, 50, 75 and 100"},
        {"a first value of 0", record_with({3, 5, 7}, {0, 75, 50, 25, 3, 6}),
         "value 1 is 0, not one of 1 to 10, 25, 50, 75 and 100"},
        {"a digit of 10", record_with({3, 10, 7}, {100, 75, 50, 25, 3, 6}),
         "the digit 10 is not 0 to 9"},
        {"a negative digit", record_with({3, 5, -1}, {100, 75, 50, 25, 3, 6}),
         "the digit -1 is not 0 to 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<Puzzle> puzzle = puzzle_of(c.record, "chi.dat", "cannot play record 4");
        // Null when the case holds a reason instead of a draw, which leads to the error branch.
        if (const auto* expected = std::get_if<Puzzle>(&c.expected)) {
            ASSERT_TRUE(puzzle.ok()) << puzzle.error().describe();
            EXPECT_EQ(puzzle.value().values, expected->values);
            EXPECT_EQ(puzzle.value().target, expected->target);
        } else {
            ASSERT_FALSE(puzzle.ok());
            EXPECT_EQ(puzzle.error().describe(),
                      "chi.dat: cannot play record 4: " + std::get<std::string>(c.expected));
        }
    }
}

TEST(PuzzleRecord, a_dealt_draw_saved_as_a_record_reads_back_as_the_same_draw_and_text) {
    // The targets include both ends of the three-digit range, and 309, whose middle zero must keep
    // its place.
    for (const Puzzle& dealt : {Puzzle{{100, 25, 2, 2, 7, 8}, 309}, Puzzle{{1, 2, 3, 4, 5, 6}, 100},
                                Puzzle{{10, 9, 8, 7, 6, 5}, 999}}) {
        const Record record = record_of(dealt);
        EXPECT_EQ(record.values[6], 0);
        const Result<Puzzle> read = puzzle_of(record, "chi.dat", "cannot play record 0");
        ASSERT_TRUE(read.ok()) << read.error().describe();
        EXPECT_EQ(read.value().values, dealt.values);
        EXPECT_EQ(read.value().target, dealt.target);
    }
    EXPECT_EQ(puzzle_text(chosen_puzzle_of(record_of({{100, 25, 2, 2, 7, 8}, 309}))),
              "100 25 2 2 7 8 -> 309");
}

}  // namespace
}  // namespace numerix
