/*
 * Checks how the launcher turns its arguments into a plan, how it carries the plan out when
 * something fails, and where it looks for its programs. parse_launch_arguments returns a variant,
 * a LaunchPlan when the words make sense and otherwise the text to show, so the tests ask which
 * one is held before they read it. The plans given to run_launch_plan are built by hand, with the
 * programs folder as a separate argument, which lets a test point it at a folder with no programs
 * in it. No display is opened here, and the files needed are made in temporary folders.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "data/data_set.h"
#include "launcher/launcher.h"
#include "testing/temp_folder.h"

namespace numerix {
namespace {

using testing::TempFolder;

TEST(LaunchArguments, name_the_session_and_the_data_folder) {
    struct Case {
        std::vector<std::string> arguments;
        Session session;
        std::filesystem::path folder;
    };
    // A first word that is no session name is taken as the data folder of the whole session, as
    // with "mes-tirages". A missing folder becomes "numerix-data", even for the demo.
    const Case cases[] = {
        {{}, Session::whole, "numerix-data"},
        {{"mes-tirages"}, Session::whole, "mes-tirages"},
        {{"entry"}, Session::entry, "numerix-data"},
        {{"lire", "/tmp/x"}, Session::lire, "/tmp/x"},
        {{"demo"}, Session::demo, "numerix-data"},
    };
    for (const Case& c : cases) {
        auto plan = parse_launch_arguments(c.arguments);
        ASSERT_TRUE(std::holds_alternative<LaunchPlan>(plan));
        EXPECT_EQ(std::get<LaunchPlan>(plan).session, c.session);
        EXPECT_EQ(std::get<LaunchPlan>(plan).data_folder, c.folder);
    }
}

TEST(LaunchArguments, too_many_are_refused_with_the_usage) {
    // After the session name there is room for one folder, so "b" is the word too many.
    const std::vector<std::string> arguments{"entry", "a", "b"};
    auto plan = parse_launch_arguments(arguments);
    ASSERT_TRUE(std::holds_alternative<std::string>(plan));
    EXPECT_NE(std::get<std::string>(plan).find("usage: numerix"), std::string::npos);
}

TEST(LaunchArguments, an_option_is_refused_not_taken_for_a_data_folder) {
    // The second case puts the option where the folder would stand, after a session name; the dash
    // must win over the position.
    const std::vector<std::string> cases[] = {{"--version"}, {"lire", "-x"}};
    for (const std::vector<std::string>& arguments : cases) {
        auto plan = parse_launch_arguments(arguments);
        ASSERT_TRUE(std::holds_alternative<std::string>(plan)) << arguments.back();
        EXPECT_NE(std::get<std::string>(plan).find("unknown option " + arguments.back()),
                  std::string::npos);
        EXPECT_NE(std::get<std::string>(plan).find("usage: numerix"), std::string::npos);
    }
}

// daily takes the date of the draw to play, a real day of the calendar, and --keep; the other
// sessions take no date, and daily no --seconds: its rounds last 45 seconds for every player.
TEST(LaunchArguments, daily_takes_a_date_of_the_calendar_and_refuses_what_is_not_one) {
    const std::vector<std::string> dated{"daily", "--date", "2000-02-29", "--keep", "tirages"};
    auto plan = parse_launch_arguments(dated);
    ASSERT_TRUE(std::holds_alternative<LaunchPlan>(plan));
    const LaunchPlan& daily = std::get<LaunchPlan>(plan);
    EXPECT_EQ(daily.session, Session::daily);
    // 2000 is divisible by 400 and so a leap year, which makes 29 February a real day.
    EXPECT_EQ(daily.date, std::chrono::year{2000} / 2 / 29);
    EXPECT_TRUE(daily.keep);
    EXPECT_EQ(daily.data_folder, "tirages");
    auto today = parse_launch_arguments(std::vector<std::string>{"daily"});
    ASSERT_TRUE(std::holds_alternative<LaunchPlan>(today));
    EXPECT_FALSE(std::get<LaunchPlan>(today).date) << "today's, when none is given";

    // The refused dates fail in different ways: 2026 is no leap year, "2026-12-2" has a one-digit
    // day, "25/12/2026" has another form, and the last --date has no value at all. --seconds and
    // --date are known elsewhere but refused for these sessions.
    const struct {
        std::vector<std::string> arguments;
        const char* mistake;
    } refused[] = {
        {{"daily", "--date", "2026-02-29"}, "--date needs a date of the calendar, YYYY-MM-DD"},
        {{"daily", "--date", "2026-12-2"}, "--date needs a date of the calendar, YYYY-MM-DD"},
        {{"daily", "--date", "25/12/2026"}, "--date needs a date of the calendar, YYYY-MM-DD"},
        {{"daily", "--date"}, "--date needs a date of the calendar, YYYY-MM-DD"},
        {{"daily", "--seconds", "30"}, "unknown option --seconds"},
        {{"play", "--date", "2026-12-25"}, "unknown option --date"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.arguments.back());
        auto mistake = parse_launch_arguments(c.arguments);
        ASSERT_TRUE(std::holds_alternative<std::string>(mistake));
        EXPECT_NE(std::get<std::string>(mistake).find(c.mistake), std::string::npos)
            << std::get<std::string>(mistake);
    }
}

TEST(LaunchPlan, a_data_folder_that_cannot_be_made_is_said_in_plain_words) {
    TempFolder folder;
    folder.write("a-file", "");
    // "a-file" is a regular file, so no folder can be made below it and the system answers "Not a
    // directory". Missing permissions would not do as the obstacle, since root ignores them.
    const LaunchPlan plan{Session::entry, folder.path() / "a-file" / "numerix-data"};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run_launch_plan(plan, folder.path()), 1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("numerix: cannot create the data folder"), std::string::npos) << said;
    EXPECT_NE(said.find("Not a directory"), std::string::npos) << said;
}

TEST(LaunchPlan, a_program_that_cannot_start_is_said_once_by_the_launcher) {
    TempFolder folder;
    TempFolder no_programs;
    const LaunchPlan plan{Session::entry, folder.path() / "data"};
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The programs folder is empty, so the first program started, initdata, already fails. The
    // comparison below is exact: one line gives the cause, one says which program stopped, and a
    // second report of the same failure would break it.
    EXPECT_EQ(run_launch_plan(plan, no_programs.path()), 1);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "numerix: cannot start initdata: No such file or directory\n"
              "numerix: initdata stopped\n");
}

TEST(ProgramsFolder, is_the_launchers_own_folder_in_a_build) {
    TempFolder folder;
    // A file called "entry" beside the launcher is what sets this case apart from the installed
    // one below, where the launcher stands alone in bin.
    std::ofstream(folder.path() / "entry").put('x');
    std::ofstream(folder.path() / "numerix").put('x');
    EXPECT_EQ(programs_folder(folder.path() / "numerix"),
              std::filesystem::canonical(folder.path()));
}

TEST(ProgramsFolder, is_the_libexec_folder_in_an_installation) {
    TempFolder folder;
    std::filesystem::create_directories(folder.path() / "bin");
    std::ofstream(folder.path() / "bin" / "numerix").put('x');
    const auto programs = programs_folder(folder.path() / "bin" / "numerix");
    // Only the last two parts of the path, libexec/numerix, are compared. Neither folder is
    // created here, so the answer has to come from the launcher's place and not from finding them.
    EXPECT_EQ(programs.filename(), "numerix");
    EXPECT_EQ(programs.parent_path().filename(), "libexec");
}

}  // namespace
}  // namespace numerix
