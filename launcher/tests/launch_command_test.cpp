// The numerix command as a person types it: verbs, the data folder rule, the demo.

#include <gtest/gtest.h>

#include "testing/headless/headless.h"

namespace numerix::testing {
namespace {

using namespace std::chrono_literals;

TEST(LaunchCommand, help_is_a_verb_that_prints_the_usage_and_makes_no_folder) {
    HeadlessDisplay display;
    auto help = display.start("numerix", {"help"});
    EXPECT_EQ(help.wait_for_exit(), 0);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the output begins with the usage; anything printed before it would give npos.
    EXPECT_EQ(help.output().rfind("usage: numerix", 0), 0u) << help.output();
    EXPECT_TRUE(display.files().file_names().empty());
}

TEST(LaunchCommand, a_single_word_that_names_no_folder_is_refused_and_makes_nothing) {
    HeadlessDisplay display;
    // The refused word stands alone in the first case and follows a session name in the second. In
    // both it comes last, which is why arguments.back() gives the name to look for in the message.
    const std::vector<std::string> mistakes[] = {{"helo"}, {"entry", "tirages"}};
    for (const std::vector<std::string>& arguments : mistakes) {
        auto mistyped = display.start("numerix", arguments);
        EXPECT_EQ(mistyped.wait_for_exit(), 2) << mistyped.output();
        EXPECT_NE(mistyped.output().find("numerix: there is no folder " + arguments.back()),
                  std::string::npos)
            << mistyped.output();
        EXPECT_NE(mistyped.output().find("./" + arguments.back()), std::string::npos)
            << "says how to make it: " << mistyped.output();
        EXPECT_TRUE(display.files().file_names().empty());
    }
}

TEST(LaunchCommand, a_folder_named_with_a_slash_is_made_after_saying_so) {
    HeadlessDisplay display;
    auto entry = display.start("numerix", {"entry", "./tirages"});
    ASSERT_TRUE(display.wait_idle(300ms, 15s)) << entry.output();
    ASSERT_TRUE(display.key("escape"));
    EXPECT_EQ(entry.wait_for_exit(15s), 0) << entry.output();
    // The name is expected back as typed, "./tirages", and the message must be a whole line.
    EXPECT_NE(entry.output().find("numerix: making the data folder ./tirages\n"), std::string::npos)
        << entry.output();
    EXPECT_TRUE(display.files().contains("tirages/chi.dat"));
}

TEST(LaunchCommand, an_existing_folder_named_by_one_word_is_used) {
    HeadlessDisplay display;
    // The folder is made empty before the start, so chi.dat in it at the end shows that a bare
    // word is enough once the folder exists and that the data set was still created there.
    std::filesystem::create_directory(display.folder() / "tirages");
    auto entry = display.start("numerix", {"entry", "tirages"});
    ASSERT_TRUE(display.wait_idle(300ms, 15s)) << entry.output();
    ASSERT_TRUE(display.key("escape"));
    EXPECT_EQ(entry.wait_for_exit(15s), 0) << entry.output();
    EXPECT_EQ(entry.output().find("making"), std::string::npos) << entry.output();
    EXPECT_TRUE(display.files().contains("tirages/chi.dat"));
}

TEST(LaunchCommand, the_demo_runs_where_there_is_no_data_folder_and_leaves_nothing_behind) {
    HeadlessDisplay display;
    auto demo = display.start("numerix", {"demo"});
    // No key is sent: the demo has to end by itself, and the 40 seconds are the limit for the
    // whole run.
    EXPECT_EQ(demo.wait_for_exit(40s), 0) << demo.output();
    EXPECT_EQ(demo.output(), "");
    EXPECT_TRUE(display.files().file_names().empty());
}

}  // namespace
}  // namespace numerix::testing
