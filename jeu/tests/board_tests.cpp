// The rules of a round on the board alone: steps, refusals, taking back, the result and its
// score.

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "jeu/board.h"

namespace numerix {
namespace {

// Worked through below: 50 - 3 = 47 in place 2, then 47 x 6 = 282 in the same place.
constexpr std::array puzzle_values{100, 75, 50, 25, 3, 6};

// Copies all the places, nullopt for an empty one, so that a board can be compared as a whole
// before and after a step.
std::array<std::optional<std::int64_t>, place_count> places_of(const Board& board) {
    std::array<std::optional<std::int64_t>, place_count> places;
    for (int place = 0; place < place_count; ++place) {
        places[static_cast<std::size_t>(place)] = board.number_at(place);
    }
    return places;
}

// play returns an empty optional when it accepts a step and the Refusal otherwise, so EXPECT_FALSE
// here means that the step was played.
TEST(Board, a_step_puts_its_result_in_the_first_place_and_empties_the_second) {
    Board board{puzzle_values};
    EXPECT_FALSE(board.play(2, Operation::subtract, 4));
    EXPECT_FALSE(board.play(2, Operation::multiply, 5));
    EXPECT_EQ(places_of(board), (std::array<std::optional<std::int64_t>, place_count>{
                                    100, 75, 282, 25, std::nullopt, std::nullopt}));
    ASSERT_EQ(board.steps().size(), 2u);
    EXPECT_EQ(board.steps()[0].step, (Step{50, Operation::subtract, 3, 47}));
    EXPECT_EQ(board.steps()[1].step, (Step{47, Operation::multiply, 6, 282}));
    // The operands stay in the order the player chose them.
    EXPECT_FALSE(board.play(3, Operation::add, 0));
    EXPECT_EQ(board.steps()[2].step, (Step{25, Operation::add, 100, 125}));
}

// Places are indexed from 0 in the cases, so the emptied ones are 4 and 1. Place 0 then holds
// 7500, place 2 holds 47, place 3 holds 25 and place 5 holds 6: 47 / 25 leaves a remainder, 6 - 25
// is negative, and 7500 x 47 = 352500 is too wide.
TEST(Board, steps_the_game_does_not_allow_are_refused_and_change_nothing) {
    struct Case {
        const char* what;
        int first;
        Operation operation;
        int second;
        Refusal refusal;
    };
    // On the board after 50 - 3 = 47 (place 5 empty) and 100 x 75 = 7500 (place 2 empty).
    const Case cases[] = {
        {"a division with a remainder", 2, Operation::divide, 3, Refusal::not_exact},
        {"a subtraction giving less than 1", 5, Operation::subtract, 3, Refusal::not_positive},
        {"the same place twice", 0, Operation::add, 0, Refusal::same_place},
        {"an empty second place", 0, Operation::add, 4, Refusal::empty_place},
        {"an empty first place", 1, Operation::add, 0, Refusal::empty_place},
        {"a place off the board", 0, Operation::add, 6, Refusal::empty_place},
        {"a result too wide for a tile", 0, Operation::multiply, 2, Refusal::too_large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh board for each case, so that a step wrongly accepted in one cannot upset the
        // next.
        Board board{puzzle_values};
        ASSERT_FALSE(board.play(2, Operation::subtract, 4));
        ASSERT_FALSE(board.play(0, Operation::multiply, 1));
        const auto before = places_of(board);
        EXPECT_EQ(board.play(c.first, c.operation, c.second), c.refusal);
        EXPECT_EQ(places_of(board), before);
        EXPECT_EQ(board.steps().size(), 2u);
    }
}

// 5 - 5 = 0 is refused because a result must be at least 1. The refusal leaves both fives in
// place, which the division then needs to give 1.
TEST(Board, equal_numbers_in_two_places_subtract_to_nothing_and_divide_to_one) {
    Board board{std::array{5, 5, 1, 2, 3, 4}};
    EXPECT_EQ(board.play(0, Operation::subtract, 1), Refusal::not_positive);
    EXPECT_FALSE(board.play(0, Operation::divide, 1));
    EXPECT_EQ(board.number_at(0), 1);
}

TEST(Board, taking_back_restores_both_places_step_by_step) {
    Board board{puzzle_values};
    ASSERT_FALSE(board.play(2, Operation::subtract, 4));
    ASSERT_FALSE(board.play(2, Operation::multiply, 5));
    ASSERT_FALSE(board.play(2, Operation::add, 1));
    // The expected places come from a second board played only as far as the second step, so the
    // check does not depend on take_back itself.
    const auto after_two = [] {
        Board b{puzzle_values};
        (void)b.play(2, Operation::subtract, 4);
        (void)b.play(2, Operation::multiply, 5);
        return places_of(b);
    }();
    // Undoes 282 + 75 = 357, which must bring back both the 282 in place 2 and the 75 in place 1.
    EXPECT_TRUE(board.take_back());
    EXPECT_EQ(places_of(board), after_two);
    EXPECT_TRUE(board.take_back());
    EXPECT_TRUE(board.take_back());
    EXPECT_EQ(places_of(board), places_of(Board{puzzle_values}));
    EXPECT_TRUE(board.steps().empty());
    // With no step left, take_back reports false.
    EXPECT_FALSE(board.take_back());
}

// Place 0 gathers the sum 3, 6, 10, 15, 21 while places 1 to 5 empty one by one. Each step uses up
// one number, so six numbers allow five steps.
TEST(Board, five_steps_leave_one_number_and_no_step_after_them) {
    Board board{std::array{1, 2, 3, 4, 5, 6}};
    for (int place = 1; place < place_count; ++place) {
        ASSERT_FALSE(board.play(0, Operation::add, place));
    }
    EXPECT_EQ(board.number_at(0), 21);
    EXPECT_EQ(board.steps().size(), static_cast<std::size_t>(most_steps));
    for (int place = 1; place < place_count; ++place) {
        EXPECT_EQ(board.play(0, Operation::add, place), Refusal::empty_place);
    }
}

// Each tie is tried with 90 before and after 110, so the lower number must win by its value and
// not by its place.
TEST(Board, the_result_is_the_closest_number_and_the_lower_of_two_equally_close) {
    struct Case {
        std::array<int, 6> values;
        int target;
        std::int64_t result;
    };
    const Case cases[] = {
        {{100, 75, 50, 25, 3, 6}, 357, 100},
        {{100, 75, 50, 25, 3, 6}, 76, 75},
        {{90, 110, 1, 2, 3, 4}, 100, 90},  // 90 and 110 are both 10 away
        {{110, 90, 1, 2, 3, 4}, 100, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(Board{c.values}.closest_to(c.target), c.result);
    }
    Board board{std::array{100, 75, 50, 25, 3, 6}};
    // 300 is 57 away from 357, nearer than the untouched 75, so the closest number may be the
    // result of a step.
    ASSERT_FALSE(board.play(0, Operation::multiply, 4));  // 300, and 3 gone
    EXPECT_EQ(board.closest_to(357), 300);
}

// The bands are inclusive and the same on both sides of 357: the exact number gives 10, a distance
// of 1 to 5 gives 7, 6 to 10 gives 5, and from 11 on nothing. So 362 still scores 7, while 351, at
// 6 away, drops to 5, and 368 and 346, at 11 away, score 0.
TEST(Board, scores_by_distance_band) {
    struct Case {
        std::int64_t result;
        int score;
    };
    const Case cases[] = {
        {357, 10}, {356, 7}, {362, 7}, {352, 7}, {351, 5},
        {367, 5},  {347, 5}, {368, 0}, {346, 0}, {0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(score_for(c.result, 357), c.score);
    }
}

}  // namespace
}  // namespace numerix
