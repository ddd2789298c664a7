// numerix-solve: its input lines, its output, and the tool run on a file.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <variant>

#include "solver/solve_text.h"
#include "testing/temp_folder.h"

namespace numerix {
namespace {

// The seven numbers are split on runs of blanks, tabs and the carriage return a Windows line
// ending leaves; the first six become the values in the order written, unsorted, and the last the
// target.
TEST(SolveText, reads_six_values_and_a_target) {
    const auto parsed = parse_puzzle_line("  25 5 3\t100 75 2   357\r");
    ASSERT_TRUE(std::holds_alternative<Puzzle>(parsed));
    const Puzzle& puzzle = std::get<Puzzle>(parsed);
    EXPECT_EQ(puzzle.values, (std::vector<int>{25, 5, 3, 100, 75, 2}));
    EXPECT_EQ(puzzle.target, 357);
}

// The parser gives back either a puzzle or the message as a string. 99999999999 does not fit a
// 32-bit int, so it is refused as a number and never reaches the 0 to 999 check, while -2 is read
// as a number and refused as a value.
TEST(SolveText, says_what_is_wrong_with_a_line) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"25 5 3 100 75 357", "expected six values and a target, found 6 numbers"},
        {"25 5 3 100 75 2 357 1", "expected six values and a target, found 8 numbers"},
        {"25 5 3 100 75 2x 357", "\"2x\" is not a whole number"},
        {"25 5 3 100 75 -2 357", "-2 is not one of the values 1 to 10, 25, 50, 75, 100"},
        {"25 5 3 100 75 11 357", "11 is not one of the values 1 to 10, 25, 50, 75, 100"},
        {"25 5 3 100 75 2 1000", "the target 1000 is not 0 to 999"},
        {"25 5 3 100 75 2 99999999999", "\"99999999999\" is not a whole number"},
    };
    for (const Case& c : cases) {
        const auto parsed = parse_puzzle_line(c.line);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.line;
        EXPECT_EQ(std::get<std::string>(parsed), c.error);
    }
    EXPECT_TRUE(is_blank_line(" \t\r"));
    EXPECT_TRUE(is_blank_line("  # 25 5 3 100 75 2 357"));
    EXPECT_FALSE(is_blank_line("25 5 3 100 75 2 357"));
}

TEST(SolveText, writes_answers_as_steps) {
    // Each step is left operand, operation, right operand, result; the second step takes up the
    // 100 the first one made.
    const Answer exact{
        {{25, Operation::multiply, 4, 100}, {100, Operation::add, 3, 103}}, 103, true};
    EXPECT_EQ(answer_text(exact), "25 x 4 = 100\n100 + 3 = 103\n");
    // With no step to write, the result alone is the answer, as when the target is one of the
    // values.
    EXPECT_EQ(answer_text(Answer{{}, 75, true}), "75\n");
    EXPECT_EQ(answer_text(Answer{{{6, Operation::subtract, 1, 5}}, 5, false}),
              "6 - 1 = 5\napproché\n");
    // The result is passed beside the steps because an empty list holds no number to print.
    EXPECT_EQ(solution_line(exact.steps, 103), "25 x 4 = 100, 100 + 3 = 103");
    EXPECT_EQ(solution_line({}, 75), "75");
}

struct ToolRun {
    int status;
    std::string output;
};

// The tool run by the shell with `arguments`, standard error joined to its output.
ToolRun run_tool(const std::string& arguments) {
    // The shell parses `arguments`, so a caller can pass a redirection such as "- < file", and
    // must quote anything the shell would split or expand.
    const std::string command =
        std::string(NUMERIX_BIN_DIR) + "/numerix-solve " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    // Reads up to the end of the output before pclose waits for the tool, which could otherwise
    // block on a full pipe.
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, n);
    }
    const int status = pclose(pipe);
    // The exit code means something only after a normal exit; a tool ended by a signal gives -1,
    // which matches no status expected here.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(SolveTool, solves_every_draw_of_a_file_in_one_run) {
    testing::TempFolder folder;
    folder.write("draws.txt", "# two draws\n1 2 3 4 5 6 21\n\n1 1 1 1 1 1 999\n");
    const std::string file = (folder / "draws.txt").string();

    const ToolRun best = run_tool(file);
    EXPECT_EQ(best.status, 0);
    // Each answer ends its own last line, so the extra newline leaves one blank line between
    // draws.
    EXPECT_EQ(best.output, answer_text(best_answer({{1, 2, 3, 4, 5, 6}, 21})) + "\n" +
                               answer_text(best_answer({{1, 1, 1, 1, 1, 1}, 999})));
    // Six 1s reach at most (1 + 1 + 1) x (1 + 1 + 1) = 9, the nearest to 999.
    EXPECT_NE(best.output.find("3 x 3 = 9\napproché\n"), std::string::npos);

    const ToolRun count = run_tool("--count " + file);
    EXPECT_EQ(count.status, 0);
    EXPECT_EQ(count.output, std::to_string(count_solutions({{1, 2, 3, 4, 5, 6}, 21})) + "\n0\n");

    const ToolRun all = run_tool("--all - < " + file);
    EXPECT_EQ(all.status, 0);
    // One line per solution of the first draw; the second has none.
    EXPECT_EQ(static_cast<std::int64_t>(std::count(all.output.begin(), all.output.end(), '\n')),
              count_solutions({{1, 2, 3, 4, 5, 6}, 21}) + 1);  // and the blank line
}

TEST(SolveTool, stops_at_a_line_that_is_not_a_draw) {
    testing::TempFolder folder;
    folder.write("draws.txt", "1 2 3 4 5 6 21\n1 2 3 4 5 21\n1 2 3 4 5 6 22\n");
    const ToolRun run = run_tool("--count " + (folder / "draws.txt").string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(", line 2: expected six values and a target, found 6 numbers\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 2);  // one count, one error

    // A bad option gives status 2, apart from the 1 of a file that fails.
    EXPECT_EQ(run_tool("--bogus").status, 2);
    EXPECT_EQ(run_tool((folder / "missing.txt").string()).status, 1);
}

TEST(SolveTool, a_file_it_cannot_read_is_named_with_the_system_s_reason) {
    testing::TempFolder folder;
    // A directory can be opened but not read, which reaches the second message.
    const std::pair<std::string, std::string> cases[] = {
        {(folder / "missing.txt").string(), "cannot open: No such file or directory"},
        {folder.path().string(), "cannot read: Is a directory"},
    };
    for (const auto& [file, said] : cases) {
        const ToolRun run = run_tool(file);
        EXPECT_EQ(run.status, 1) << file;
        EXPECT_EQ(run.output, "numerix-solve: " + file + ": " + said + "\n");
    }
}

}  // namespace
}  // namespace numerix
