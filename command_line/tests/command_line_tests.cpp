// The command-line answers: the helper itself, then every command of the suite run for real.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "testing/shell_run.h"
#include "testing/temp_folder.h"

namespace numerix {
namespace {

using testing::TempFolder;

// The blank line after the synopsis is where mistake_text cuts, so the description belongs in the
// help text but in no mistake.
constexpr CommandLine sample{"sample",
                             "usage: sample [--fast] FILE\n"
                             "\n"
                             "Does what a sample does.\n"};

TEST(CommandLine, help_and_version_answer_on_standard_output_before_a_double_dash) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<int> status;
        std::string out;
    };
    // "--fast" gives nothing although standard_answer does not know it: judging other options is
    // left to the command. "--help" after "--" is an ordinary argument, so it prints nothing
    // either.
    const Case cases[] = {
        {{"--help"}, 0, std::string{sample.usage()}},
        {{"file", "-h"}, 0, std::string{sample.usage()}},
        {{"--version"}, 0, "sample (NUMERIX) " + std::string{suite_version()} + "\n"},
        {{"--", "--help"}, std::nullopt, ""},
        {{"file", "--fast"}, std::nullopt, ""},
        {{}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(sample.standard_answer(c.arguments), c.status) << c.arguments.size();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.out);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
}

TEST(CommandLine, a_mistake_names_what_is_wrong_then_the_synopsis_on_standard_error) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The whole text is compared, which also proves that the synopsis ends with one line end and
    // that the description stays out.
    EXPECT_EQ(sample.unknown_option("--bogus"), 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "sample: unknown option --bogus\nusage: sample [--fast] FILE\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// A main as the suite's programs write theirs.
int main_that_throws() try {
    // These words come back from what(), so they are what failure must print after the command's
    // name.
    throw std::length_error("vector::reserve");
} catch (const std::exception& error) {
    return sample.failure(error);
}

TEST(CommandLine, an_exception_nothing_caught_is_one_line_and_status_1_not_an_abort) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(main_that_throws(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "sample: vector::reserve\n");
}

TEST(CommandLine, a_command_without_arguments_refuses_any) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<int> status;
        std::string err;
    };
    // The last two cases take the two refusals of standard_answer_only: "-x" reads as an option
    // and goes to unknown_option, while "stray" does not and is named as an unwanted argument.
    const Case cases[] = {
        {{}, std::nullopt, ""},
        {{"--help"}, 0, ""},
        {{"-x"}, 2, "sample: unknown option -x\n"},
        {{"stray"}, 2, "sample: takes no arguments, not stray\n"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(sample.standard_answer_only(c.arguments), c.status);
        ::testing::internal::GetCapturedStdout();
        // Only the start is compared, as long as the expected text, because the synopsis follows
        // the mistake's line.
        EXPECT_EQ(::testing::internal::GetCapturedStderr().substr(0, c.err.size()), c.err);
    }
}

TEST(CommandLine, an_option_is_a_dash_and_a_letter_not_standard_input_nor_a_negative_number) {
    EXPECT_TRUE(is_option("-x"));
    EXPECT_TRUE(is_option("--bogus"));
    // The second character is a dash, not a digit, so the separator itself counts as an option;
    // standard_answer_only would therefore call a lone "--" an unknown option.
    EXPECT_TRUE(is_option("--"));
    EXPECT_FALSE(is_option("-"));
    EXPECT_FALSE(is_option("-12"));
    EXPECT_FALSE(is_option("file"));
    EXPECT_FALSE(is_option(""));
}

// Runs the suite's `program` in `folder` with no desktop and no display at hand: a command that
// tried to reach one would fail.
testing::ShellRun run(const TempFolder& folder, const std::string& program,
                      const std::string& arguments) {
    // Both desktop variables are removed and NUMERIX_DISPLAY names a path inside the temporary
    // folder that this function does not create. The program starts in that folder, so a file it
    // makes in its current folder shows up in file_names(). The arguments are not quoted: the
    // shell splits them into words.
    return testing::run_shell("cd '" + folder.path().string() +
                              "' && env -u DISPLAY -u WAYLAND_DISPLAY NUMERIX_DISPLAY=" +
                              (folder / "no-display").string() + " '" NUMERIX_BIN_DIR "/" +
                              program + "' " + arguments);
}

// Each name serves twice: as the file to run in NUMERIX_BIN_DIR and as the name the program must
// print in its usage, version and mistakes. That is why "affiche.exe" and "calcul.exe" keep their
// endings here.
const char* const every_command[] = {
    "numerix",     "numerix-display", "numerix-ctl", "numerix-solve", "entry", "lire",
    "initdata",    "purge",           "splash",      "panel",         "arcs",  "wipe",
    "affiche.exe", "calcul.exe",      "jeu",
};

TEST(EveryCommand, answers_help_and_version_without_a_display_and_names_an_unknown_option) {
    for (const std::string program : every_command) {
        // A new folder for each program, so a file left by one cannot be blamed on the next.
        TempFolder folder;
        const testing::ShellRun help = run(folder, program, "--help");
        EXPECT_EQ(help.status, 0) << program << ": " << help.err;
        // Searching backwards from position 0 can only match at the very start, so a result of 0
        // means that the output begins with these words.
        EXPECT_EQ(help.out.rfind("usage: " + program, 0), 0u) << program << ": " << help.out;
        EXPECT_EQ(help.err, "") << program;

        const testing::ShellRun version = run(folder, program, "--version");
        EXPECT_EQ(version.status, 0) << program;
        EXPECT_EQ(version.out, program + " (NUMERIX) " + std::string{suite_version()} + "\n");

        const testing::ShellRun bogus = run(folder, program, "--bogus");
        EXPECT_EQ(bogus.status, 2) << program;
        // Only the first line is the same for every program; the synopsis after it differs from
        // one to the next.
        EXPECT_EQ(bogus.err.substr(0, bogus.err.find('\n')), program + ": unknown option --bogus")
            << bogus.err;
        EXPECT_EQ(bogus.out, "") << program;
        EXPECT_TRUE(folder.file_names().empty()) << program << " left something behind";
    }
}

TEST(EveryCommand, a_program_without_arguments_refuses_a_word_and_makes_nothing) {
    for (const std::string program : {"initdata", "purge", "entry", "splash"}) {
        TempFolder folder;
        // Without a leading dash the word is not an option, so the refusal expected is the one for
        // arguments. The folder must still be empty afterwards: the command line has to be judged
        // before any file is made.
        const testing::ShellRun stray = run(folder, program, "stray");
        EXPECT_EQ(stray.status, 2) << program;
        EXPECT_EQ(stray.err.rfind(program + ": takes no arguments, not stray\n", 0), 0u)
            << stray.err;
        EXPECT_TRUE(folder.file_names().empty()) << program;
    }
}

TEST(EveryCommand, the_display_usage_names_its_keys_scale_and_socket) {
    TempFolder folder;
    const testing::ShellRun help = run(folder, "numerix-display", "--help");
    // Looks for the words alone, so the sentences around them can be reworded freely, but dropping
    // one of these keys or options from the usage fails here.
    for (const char* word : {"Alt+Enter", "F12", "--scale", "--headless", "NUMERIX_DISPLAY"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
}

}  // namespace
}  // namespace numerix
