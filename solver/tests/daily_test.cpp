// The day's draw: fixed dates give fixed draws, in every version to come, and every date of a
// few years gives a draw of two large values, a number to reach from 101 to 999 and an exact
// answer.

#include "solver/daily.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "solver/deal.h"

namespace numerix {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

// Worked out once; a change here changes every player's draw of the day.
TEST(DailyDraw, fixed_dates_give_fixed_draws) {
    const struct {
        year_month_day date;
        std::vector<int> values;
        int target;
    } draws[] = {
        {year{2026} / 12 / 25, {75, 100, 7, 2, 9, 10}, 987},
        {year{2027} / 1 / 1, {100, 75, 1, 4, 9, 2}, 347},
        {year{2000} / 2 / 29, {100, 75, 8, 6, 5, 7}, 949},
        {year{2099} / 12 / 31, {25, 100, 9, 1, 9, 10}, 192},
        {year{2026} / 12 / 20, {25, 75, 6, 5, 1, 5}, 925},
        // Its first deal, 25 75 3 2 3 9 -> 740, has no exact answer: the second is the draw.
        {year{2026} / 1 / 2, {75, 50, 5, 2, 3, 10}, 801},
    };
    Solver solver;
    for (const auto& d : draws) {
        SCOPED_TRACE(static_cast<int>(d.date.year()) * 10000 +
                     static_cast<int>(static_cast<unsigned>(d.date.month()) * 100 +
                                      static_cast<unsigned>(d.date.day())));
        const Puzzle puzzle = daily_puzzle(d.date, solver);
        EXPECT_EQ(puzzle.values, d.values);
        EXPECT_EQ(puzzle.target, d.target);
    }
}

// The steps the README writes out, from their first number: the seed of a date, and SplitMix64's
// first number from seed 0 as its authors give it.
TEST(DailyDraw, the_seed_is_the_dates_digits_and_the_generator_is_splitmix64) {
    EXPECT_EQ(daily_seed(year{2026} / 12 / 25), 20261225u);
    EXPECT_EQ(daily_seed(year{2000} / 2 / 29), 20000229u);
    SplitMix64 generator{0};
    EXPECT_EQ(generator(), 0xE220A8397B1DCDAFu);
    EXPECT_EQ(generator(), 0x6E789E6AA1B965F4u);
}

TEST(DailyDraw,
     every_date_of_four_years_has_two_large_values_a_target_in_range_and_an_exact_answer) {
    Solver solver;
    int dates = 0;
    std::map<int, int> targets;
    for (auto date = std::chrono::sys_days{year{2026} / 1 / 1};
         date < std::chrono::sys_days{year{2030} / 1 / 1}; date += std::chrono::days{1}) {
        const year_month_day ymd{date};
        const Puzzle puzzle = daily_puzzle(ymd, solver);
        ++dates;
        ++targets[puzzle.target];
        ASSERT_EQ(puzzle.values.size(), 6u);
        std::map<int, int> copies;
        for (int v : puzzle.values) {
            ASSERT_TRUE(is_game_value(v)) << v;
            ++copies[v];
        }
        for (const auto& [value, count] : copies) {
            ASSERT_LE(count, value <= 10 ? 2 : 1) << value;
        }
        ASSERT_EQ(
            std::count_if(puzzle.values.begin(), puzzle.values.end(), [](int v) { return v > 10; }),
            2);
        ASSERT_GE(puzzle.target, 101);
        ASSERT_LE(puzzle.target, 999);
        ASSERT_TRUE(solver.best_answer(puzzle).exact) << puzzle.target;
    }
    EXPECT_EQ(dates, 1461);
    EXPECT_GT(targets.size(), 700u) << "the numbers to reach spread over the range";
}

}  // namespace
}  // namespace numerix
