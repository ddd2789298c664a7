/*
 * Checks how --web is read from the command line, without starting a session: lists of words go to
 * parse_launch_arguments, which returns either a LaunchPlan or, when it refuses them, a message as
 * a string.
 */
#include <gtest/gtest.h>

#include "launcher/launcher.h"

namespace numerix {
namespace {

TEST(LaunchArguments, web_takes_its_address_wherever_it_stands) {
    struct Case {
        std::vector<std::string> arguments;
        Session session;
        std::filesystem::path folder;
        std::string web;
    };
    // The option stands first, in the middle and last; its address is never mistaken for the data
    // folder, and the first case shows the defaults.
    const Case cases[] = {
        {{"--web", "8080"}, Session::whole, "numerix-data", "8080"},
        {{"entry", "--web", "0.0.0.0:8080", "./tirages"},
         Session::entry,
         "./tirages",
         "0.0.0.0:8080"},
        {{"lire", "d/", "--web", "[::1]:0"}, Session::lire, "d/", "[::1]:0"},
    };
    for (const Case& c : cases) {
        const auto plan = parse_launch_arguments(c.arguments);
        // Stops before the std::get calls below, which would throw on a message.
        ASSERT_TRUE(std::holds_alternative<LaunchPlan>(plan)) << c.web;
        EXPECT_EQ(std::get<LaunchPlan>(plan).session, c.session);
        EXPECT_EQ(std::get<LaunchPlan>(plan).data_folder, c.folder);
        EXPECT_EQ(std::get<LaunchPlan>(plan).web, c.web);
    }
    EXPECT_EQ(std::get<LaunchPlan>(parse_launch_arguments(std::vector<std::string>{})).web,
              std::nullopt)
        << "a window unless asked";
}

TEST(LaunchArguments, web_without_an_address_is_refused) {
    // "--bogus" follows --web but is not accepted as its address.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--web"}, {"entry", "--web", "--bogus"}}) {
        const auto plan = parse_launch_arguments(arguments);
        ASSERT_TRUE(std::holds_alternative<std::string>(plan));
        EXPECT_NE(std::get<std::string>(plan).find("--web needs [ADDR:]PORT"), std::string::npos)
            << std::get<std::string>(plan);
    }
}

}  // namespace
}  // namespace numerix
