// Setting up: what `make run` and `make test` install, through scripts/install-deps with apt-get
// and dpkg-query stood in for, as on a fresh machine where nothing is installed.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "testing/shell_run.h"
#include "testing/temp_folder.h"

namespace numerix::testing {
namespace {

// The packages that `scripts/install-deps <what>` asks apt-get to install on a machine that has
// none, and what it said.
std::pair<std::set<std::string>, std::string> packages_installed_for(const std::string& what) {
    TempFolder fakes;
    const auto tool = [&](const std::string& name, const std::string& body) {
        fakes.write(name, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(fakes / name, std::filesystem::perms::owner_all);
    };
    tool("dpkg-query", "exit 1");  // nothing is installed
    tool("sudo", "exec \"$@\"");
    // Each call adds one line with >>, so a script that calls apt-get several times leaves them
    // all on record.
    tool("apt-get", "echo \"$@\" >> '" + (fakes / "asked").string() + "'");
    const ShellRun run = run_shell("PATH='" + fakes.path().string() + "':\"$PATH\" '" +
                                   NUMERIX_SOURCE_DIR "/scripts/install-deps' " + what);
    std::set<std::string> packages;
    // The file exists only once apt-get has been called; without it the set stays empty.
    std::istringstream asked(fakes.contains("asked") ? fakes.read("asked") : "");
    for (std::string line; std::getline(asked, line);) {
        // A line such as "install -y cmake g++" gives {cmake, g++}: options and the word install
        // are dropped, and lines that begin with another word, such as update, are passed over.
        if (line.starts_with("install ")) {
            std::istringstream words(line);
            for (std::string word; words >> word;) {
                if (!word.starts_with("-") && word != "install") {
                    packages.insert(word);
                }
            }
        }
    }
    return {packages, run.out + run.err};
}

TEST(SettingUp, make_run_installs_what_the_programs_need_and_make_test_what_the_tests_need) {
    const auto [for_running, said_running] = packages_installed_for("run");
    const auto [for_testing, said_testing] = packages_installed_for("test");
    for (const char* needed :
         {"cmake", "g++", "libsdl2-dev", "libpng-dev", "console-setup-linux", "libboost-dev"}) {
        EXPECT_TRUE(for_running.contains(needed)) << needed << ": " << said_running;
        EXPECT_TRUE(for_testing.contains(needed)) << needed << ": " << said_testing;
    }
    // These must be absent for running as well as present for testing, so a package moved to the
    // wrong list fails on one side or the other.
    for (const char* test_only : {"chromium", "clang", "clang-format", "googletest", "libgtest-dev",
                                  "libbenchmark-dev", "xvfb", "xdotool"}) {
        EXPECT_FALSE(for_running.contains(test_only)) << test_only << ": " << said_running;
        EXPECT_TRUE(for_testing.contains(test_only)) << test_only << ": " << said_testing;
    }
    EXPECT_NE(said_running.find("Installing for running NUMERIX: "), std::string::npos)
        << said_running;
    EXPECT_NE(said_testing.find("Installing for running and testing NUMERIX: "), std::string::npos)
        << said_testing;

    // The Makefile asks for each.
    const ShellRun run = run_shell("make -n -C '" NUMERIX_SOURCE_DIR "' run");
    // With -n make prints the commands instead of running them; the newline in the searched text
    // makes "run" the last word of the command.
    EXPECT_NE(run.out.find("scripts/install-deps run\n"), std::string::npos) << run.out;
    const ShellRun test = run_shell("make -n -C '" NUMERIX_SOURCE_DIR "' test");
    EXPECT_NE(test.out.find("scripts/install-deps test\n"), std::string::npos) << test.out;
}

TEST(SettingUp, install_deps_without_a_purpose_says_its_usage) {
    const ShellRun run = run_shell("'" NUMERIX_SOURCE_DIR "/scripts/install-deps'");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "usage: scripts/install-deps run|test\n");
}

}  // namespace
}  // namespace numerix::testing
