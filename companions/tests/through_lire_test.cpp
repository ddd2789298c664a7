// The real "affiche.exe" and "calcul.exe" run by the real lire against a headless display: the
// draw shown, the steps and the solution files, and lire still working afterwards.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "data/data_set.h"
#include "data/record.h"
#include "solver/solver.h"
#include "testing/data_set/data_set_files.h"
#include "testing/headless/headless.h"

namespace numerix {
namespace {

// Page positions of the places clicked on lire's screen; they must follow if lire's layout moves.
constexpr Point ouvrir_point{140, 360};
constexpr Point question_mark_point{580, 115};
constexpr Point jouer_point{530, 115};

// Replays "sol.dat" (left,op,right,result a line) on the draw's values; the last result.
std::int64_t replay_solution_file(const std::string& text, std::vector<std::int64_t> at_hand) {
    // Each step takes its operands out of `at_hand` and puts its result in, so a number serves
    // only as often as it is there. Any line that breaks a rule gives -1, and so does an empty
    // file.
    std::istringstream lines(text);
    std::string line;
    std::int64_t last = -1;
    while (std::getline(lines, line)) {
        std::int64_t left = 0, right = 0, result = 0;
        char operation = 0;
        // std::getline leaves the "\r" of each line in place; the scan ends at the fourth number
        // and ignores it.
        if (std::sscanf(line.c_str(), "%ld,%c,%ld,%ld", &left, &operation, &right, &result) != 4) {
            return -1;
        }
        // The left operand is gone before the right one is looked for, so "5,+,5,10" needs two 5s
        // at hand.
        for (std::int64_t operand : {left, right}) {
            const auto it = std::find(at_hand.begin(), at_hand.end(), operand);
            if (it == at_hand.end()) {
                return -1;
            }
            at_hand.erase(it);
        }
        // Any sign other than +, - and x is taken as division. A remainder makes the expected
        // result -1, so 7 divided by 2 written as 3 is refused.
        const std::int64_t expected = operation == '+'   ? left + right
                                      : operation == '-' ? left - right
                                      : operation == 'x' ? left * right
                                                         : (left % right == 0 ? left / right : -1);
        if (expected != result) {
            return -1;
        }
        at_hand.push_back(result);
        last = result;
    }
    return last;
}

TEST(ThroughLire, ouvrir_shows_the_draw_and_the_question_mark_solves_it) {
    testing::HeadlessDisplay display;
    Record record;
    record.digits = {3, 5, 7};
    record.values = {25, 5, 3, 100, 75, 2};
    record.number = 1;
    testing::write_data_set(display.folder(), {.records = {record}});

    auto lire = display.start("lire");
    ASSERT_TRUE(display.wait_idle());
    ASSERT_TRUE(display.click(ouvrir_point));
    // The program started by the click draws from its own process, so the screen is read only once
    // the display is idle.
    ASSERT_TRUE(display.wait_idle());
    EXPECT_NE(display.text_row(18).find("Nombre    357"), std::string::npos)
        << display.text_row(18);
    EXPECT_NE(display.text_row(24).find(" 100  75   2"), std::string::npos);
    EXPECT_EQ(display.pixel({58 + 20, 253}), index_of(Colour::blue));  // the first value tile

    ASSERT_TRUE(display.click(question_mark_point));
    ASSERT_TRUE(display.wait_idle());
    const Puzzle puzzle{{25, 5, 3, 100, 75, 2}, 357};
    const Answer answer = best_answer(puzzle);
    // Looking for the first step is enough to see that the panel was filled; the replay of
    // "sol.dat" below proves that the steps use the draw's values and reach 357.
    EXPECT_NE(display.text_row(18).find(step_text(answer.steps[0])), std::string::npos)
        << display.text_row(18);
    EXPECT_EQ(
        replay_solution_file(display.files().read(data_file::solution), {25, 5, 3, 100, 75, 2}),
        357);
    EXPECT_EQ(display.files().read(data_file::solution_count),
              std::to_string(count_solutions(puzzle)) + "\r\n");

    // lire carries on: "Jouer" still hands the record on and ends it.
    ASSERT_TRUE(display.click(jouer_point));
    EXPECT_EQ(lire.wait_for_exit(), 0) << lire.output();
    EXPECT_EQ(display.files().read(data_file::open_record), "1,1\r\n");
}

}  // namespace
}  // namespace numerix
