// The check that every answer and solution of the solver's tests goes through catches each
// broken rule, and lets a right calculation pass.

#include <gtest/gtest.h>

#include "calculation_check.h"

namespace numerix::testing {
namespace {

constexpr Operation add = Operation::add;
constexpr Operation subtract = Operation::subtract;
constexpr Operation multiply = Operation::multiply;
constexpr Operation divide = Operation::divide;

// Runs calculations through calculation_fault and compares the whole message, so the step number,
// the step's text and the wording are all pinned.
TEST(CalculationCheck, catches_each_broken_rule) {
    struct Case {
        const char* what;
        Steps steps;
        std::int64_t result;
        const char* fault;  // nullptr: none
    };
    // The target plays no part, as calculation_fault never reads it. The two 7s let 7 - 7 find
    // both operands, so that it fails on its result of 0; the single 25 is what makes 25 + 25
    // fail.
    const Puzzle puzzle{{100, 50, 25, 7, 7, 3}, 0};
    // The check stops at the first fault it meets, so each broken row is right up to the rule it
    // breaks: 100 / 7 is given as 14, the quotient without its remainder, and 5000 x 25 with its
    // true product, 125000.
    const Case cases[] = {
        {"a right calculation", {{100, add, 3, 103}, {103, multiply, 7, 721}}, 721, nullptr},
        {"a subtraction to 0",
         {{7, subtract, 7, 0}},
         0,
         "step 1, 7 - 7 = 0: a result that is not positive"},
        {"a result below 0",
         {{3, add, 7, 10}, {10, subtract, 50, -40}},
         -40,
         "step 2, 10 - 50 = -40: a result that is not positive"},
        {"a division with a remainder",
         {{100, divide, 7, 14}},
         14,
         "step 1, 100 / 7 = 14: a division that is not exact"},
        {"a value that is not in the draw",
         {{9, add, 3, 12}},
         12,
         "step 1, 9 + 3 = 12: 9 is not at hand"},
        {"a value used twice", {{25, add, 25, 50}}, 50, "step 1, 25 + 25 = 50: 25 is not at hand"},
        {"a result used twice",
         {{7, add, 3, 10}, {10, multiply, 10, 100}},
         100,
         "step 2, 10 x 10 = 100: 10 is not at hand"},
        {"a result wrongly worked out",
         {{7, multiply, 3, 22}},
         22,
         "step 1, 7 x 3 = 22: the result is 21"},
        {"a result over the limit",
         {{100, multiply, 50, 5000}, {5000, multiply, 25, 125000}},
         125000,
         "step 2, 5000 x 25 = 125000: a result over 99999"},
        {"another result than the one stated",
         {{7, add, 3, 10}},
         11,
         "the last step gives 10, not 11"},
        {"a step that leads nowhere",
         {{7, add, 3, 10}, {100, add, 50, 150}},
         150,
         "a step whose result is not used: 10"},
        {"no step, and not a value", {}, 8, "no step, and 8 is not a value"},
        {"no step, a value", {}, 25, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> fault = calculation_fault(puzzle, c.steps, c.result);
        // A std::string cannot be built from a null pointer, so rows with no fault are compared
        // with nullopt instead.
        if (c.fault) {
            EXPECT_EQ(fault, std::string(c.fault)) << c.what;
        } else {
            EXPECT_EQ(fault, std::nullopt) << c.what;
        }
    }
}

TEST(CalculationCheck, holds_an_answer_to_what_it_says_of_itself) {
    const Puzzle puzzle{{25, 4, 3}, 103};
    EXPECT_EQ(answer_fault(puzzle, {{{25, multiply, 4, 100}, {100, add, 3, 103}}, 103, true}),
              std::nullopt);
    EXPECT_EQ(answer_fault(puzzle, {{{25, multiply, 4, 100}}, 100, true}),
              "said exact with 100 for 103");
    // Reaching the target while claiming to be approximate is as much a fault as the reverse.
    EXPECT_EQ(answer_fault(puzzle, {{{25, multiply, 4, 100}, {100, add, 3, 103}}, 103, false}),
              "said approximate with 103 for 103");
    // The flag agrees with the stated 103, so the first check passes and the fault comes from the
    // steps, which end at 97.
    EXPECT_EQ(answer_fault(puzzle, {{{25, multiply, 4, 100}, {100, subtract, 3, 97}}, 103, true}),
              "the last step gives 97, not 103");
}

}  // namespace
}  // namespace numerix::testing
