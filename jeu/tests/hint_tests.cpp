// Hints in a round: what they say from the board as it stands, held to the solver, and what
// they cost.

#include <cstdlib>
#include <filesystem>

#include "data/scores.h"
#include "gfx/frame.h"
#include "round_fixture.h"
#include "solver/solver.h"

namespace numerix {
namespace {

using namespace std::chrono_literals;

// The main keyboard's H, and its ? (Shift and the key of /, as a US keyboard types it).
constexpr KeyPress typed_h{keys::num_lock, 35, U'h'};
constexpr KeyPress typed_capital_h{keys::num_lock | key_flag::left_shift, 35, U'H'};
constexpr KeyPress typed_question_mark{keys::num_lock | key_flag::left_shift, 53, U'?'};
inline constexpr Point indice_point{398, 55};

// The board after 50 - 3 = 47 and 47 x 6 = 282: 100 75 282 25.
void play_to_282(RoundRun& run) {
    for (KeyPress press : {keys::place(2), keys::minus, keys::place(4), keys::place(2), keys::times,
                           keys::place(5)}) {
        run.key(press);
    }
}

TEST(Hints, the_first_says_what_the_board_can_reach_the_next_ones_the_next_step_of_the_solver) {
    struct Case {
        const char* what;
        std::array<int, 6> values;
        std::array<int, 3> digits;
        std::array<int, 4> board;  // after 50 - 3 = 47 and 47 x 6 = 282
        int target;
        bool exact;
        std::string reach;  // "au mieux " is followed by the solver's result
    };
    const Case cases[] = {
        {"exact",
         {100, 75, 50, 25, 3, 6},
         {3, 5, 7},
         {100, 75, 282, 25},
         357,
         true,
         "exact possible en 1 étape"},
        {"out of reach", {1, 1, 50, 2, 3, 6}, {9, 9, 9}, {1, 1, 282, 2}, 999, false, "au mieux "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoundRun run;
        run.choose_puzzle(c.values, c.digits);
        run.start();
        play_to_282(run);
        const Answer answer = best_answer({{c.board.begin(), c.board.end()}, c.target});
        ASSERT_EQ(answer.exact, c.exact);
        ASSERT_FALSE(answer.steps.empty());
        run.key(typed_h);
        ASSERT_FALSE(run.poll());
        EXPECT_EQ(run.message(), c.exact ? c.reach : c.reach + std::to_string(answer.result));
        EXPECT_EQ(answer.steps.size() == 1, c.exact) << "one step to 357 from 282";

        run.key(typed_capital_h);
        ASSERT_FALSE(run.poll());
        EXPECT_EQ(run.message(), "indice : " + step_text(answer.steps[0]));
        EXPECT_EQ(run.round.hints_taken, 2);
        EXPECT_TRUE(run.device.tones.empty());
    }
}

// A third hint, after the second's step is played, gives the step after it from the new board.
TEST(Hints, a_later_hint_gives_the_next_step_from_the_board_as_it_now_stands) {
    RoundRun run;
    run.start();
    play_to_282(run);
    run.key(typed_h);
    run.key(typed_h);
    run.key(keys::place(2));  // 282 + 75 = 357 would end the round: 282 + 25 = 307 is played
    run.key(keys::plus);
    run.key(keys::place(3));
    run.click(indice_point);
    ASSERT_FALSE(run.poll());
    const Answer answer = best_answer({{100, 75, 307}, 357});
    ASSERT_FALSE(answer.steps.empty());
    EXPECT_EQ(run.message(), "indice : " + step_text(answer.steps[0]));
    EXPECT_EQ(run.round.hints_taken, 3);
}

// Each hint costs 3 of the round's points, never below 0: on the score line and the end screen,
// whose result panel shows the hints taken only when there were any.
TEST(Hints, each_costs_three_points_of_the_round_never_below_zero) {
    struct Case {
        int hints;
        bool exact;              // else 100 x 3 = 300, 300 + 50 = 350 and Enter: 5 points
        const char* score_line;  // its first six fields
        const char* third_line;  // of the result panel
        const char* points_line;
    };
    const Case cases[] = {
        {0, true, "4,357,357,10,3,0", "étapes      3", "points      10"},
        {1, true, "4,357,357,7,3,0", "indices     1 (-3)", "points      7"},
        {4, true, "4,357,357,0,3,0", "indices     4 (-12)", "points      0"},
        {1, false, "4,357,350,2,2,0", "indices     1 (-3)", "points      2"},
        {2, false, "4,357,350,0,2,0", "indices     2 (-6)", "points      0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hints << " hints, " << c.score_line);
        RoundRun run;
        run.rest();
        const KeyPress hint_keys[] = {typed_h, typed_question_mark, typed_capital_h, typed_h};
        for (int i = 0; i < c.hints; ++i) {
            run.key(hint_keys[i]);
        }
        const std::vector<KeyPress> exact{keys::place(2), keys::minus, keys::place(4),
                                          keys::place(2), keys::times, keys::place(5),
                                          keys::place(2), keys::plus,  keys::place(1)};
        const std::vector<KeyPress> near{keys::place(0), keys::times, keys::place(4),
                                         keys::place(0), keys::plus,  keys::place(2),
                                         keys::enter};
        for (KeyPress press : c.exact ? exact : near) {
            run.key(press);
        }
        run.click({10, 10});
        EXPECT_EQ(run.run(), Outcome::program_ended);
        // The line's first six fields, then when, the draw, the hints taken and how it was played.
        EXPECT_EQ(run.folder.read(data_file::scores), std::string{c.score_line} +
                                                          ",2026-12-25T17:20:03,100,75,50,25,3,6," +
                                                          std::to_string(c.hints) + ",chosen\r\n");
        const std::vector<std::string> result = run.panel_rows(33);
        EXPECT_EQ(result[2], c.third_line);
        EXPECT_EQ(result[4], c.points_line);
    }
}

// The README's picture of a hint, when NUMERIX_SCREENSHOTS names a folder.
TEST(Hints, a_hint_on_the_message_line_as_the_readme_shows_it) {
    RoundRun run;
    run.start();
    play_to_282(run);
    run.click(indice_point);
    run.click(indice_point);
    ASSERT_FALSE(run.poll());
    EXPECT_EQ(run.message().rfind("indice : ", 0), 0u) << run.message();
    if (const char* folder = std::getenv("NUMERIX_SCREENSHOTS")) {
        EXPECT_TRUE(write_shot(std::filesystem::path{folder} / "round-hint.png", run.device.page(),
                               std::nullopt));
    }
}

}  // namespace
}  // namespace numerix
