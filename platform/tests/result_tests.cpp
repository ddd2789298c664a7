/*
 * Checks how NUMERIX_TRY and NUMERIX_TRY_ASSIGN carry values and errors through a chain of steps.
 * A small fixture runs three steps in order, logs each one and can be told which should fail. A
 * table then compares the log and the final value or error text for a clean run and for a failure
 * at each step.
 */
#include "platform/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace numerix {
namespace {

// Three steps, each failing when it is `failing`; `run` logs the steps that ran.
struct Steps {
    // Steps are numbered from 1, so 0 matches none and the whole chain succeeds.
    int failing = 0;
    std::vector<int> run;

    // A move-only value: the chain compiles only if the macro moves it out of the Result.
    Result<std::unique_ptr<int>> first() { return step(1, std::make_unique<int>(20)); }
    Result<int> second(int from) { return step(2, from + 1); }
    Status third() { return step(3, Done{}); }

    template <typename T>
    Result<T> step(int number, T value) {
        run.push_back(number);
        if (number == failing) {
            return FileError{"chi.dat", "step " + std::to_string(number), "failed"};
        }
        return value;
    }

    // With no failure the value goes 20, 21, 42. A failing step returns its error from here at
    // once, so later steps leave no entry in `run`.
    Result<int> all() {
        NUMERIX_TRY_ASSIGN(const std::unique_ptr<int> start, first());
        NUMERIX_TRY_ASSIGN(const int next, second(*start));
        NUMERIX_TRY(third());
        return next * 2;
    }
};

TEST(Result, try_assign_hands_each_value_to_the_next_step_and_stops_at_the_first_error) {
    struct Case {
        int failing;
        std::vector<int> run;
        const char* error;  // nullptr: the result is 42
    };
    const Case cases[] = {
        {0, {1, 2, 3}, nullptr},
        {1, {1}, "chi.dat: step 1: failed"},
        {2, {1, 2}, "chi.dat: step 2: failed"},
        {3, {1, 2, 3}, "chi.dat: step 3: failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        Steps steps{c.failing, {}};
        const Result<int> result = steps.all();
        EXPECT_EQ(steps.run, c.run);
        if (c.error == nullptr) {
            ASSERT_TRUE(result.ok()) << result.error().describe();
            EXPECT_EQ(result.value(), 42);
        } else {
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error().describe(), c.error);
        }
    }
}

}  // namespace
}  // namespace numerix
