// The Debian package as a user gets it: built with cpack from this build tree, read with dpkg-deb
// and unpacked, and its menu entry run as a desktop runs it.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testing/headless/headless.h"
#include "testing/shell_run.h"
#include "testing/temp_folder.h"

namespace numerix::testing {
namespace {

using namespace std::chrono_literals;

// Binary mode keeps the bytes as they are, which the PNG check needs. A file that cannot be opened
// gives an empty string, so the checks on its content fail rather than this function.
std::string read_whole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Single quotes keep the shell from splitting a path at spaces or expanding a $ in it. The path
// itself must hold no single quote, as that would end the quoting.
std::string quoted(const std::filesystem::path& path) {
    std::string text{"'"};
    text += path.string();
    text += '\'';
    return text;
}

// The package, built into a folder of its own and unpacked there under root/.
class PackageTest : public ::testing::Test {
  protected:
    // Runs before each test of the fixture, so every one of them builds and unpacks a package of
    // its own. A skip or a failed ASSERT here also keeps the test body from running, so the bodies
    // can rely on deb and root.
    void SetUp() override {
        for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps"}) {
            if (!on_path(tool)) {
                GTEST_SKIP() << tool << " is not installed (Debian's dpkg-dev): the package "
                             << "cannot be built or read here";
            }
        }
        // The two macros are string literals, joined to their neighbours at compile time. -B sends
        // the package to the temporary folder instead of the build tree.
        const ShellRun built =
            run_shell(NUMERIX_CPACK_COMMAND " -G DEB --config " NUMERIX_CPACK_CONFIG " -B " +
                      quoted(folder.path()));
        ASSERT_EQ(built.status, 0) << built.out << built.err;
        // The package is found by its extension, so the test need not know the version or
        // architecture in its file name.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            if (entry.path().extension() == ".deb") {
                deb = entry.path();
            }
        }
        ASSERT_FALSE(deb.empty()) << built.out;
        const ShellRun unpacked =
            run_shell("dpkg-deb -x " + quoted(deb) + " " + quoted(folder / "root"));
        ASSERT_EQ(unpacked.status, 0) << unpacked.err;
        root = folder / "root";
    }

    // What dpkg-deb says of the package.
    std::string dpkg_deb(const std::string& what) {
        // `what` goes to the shell unquoted, as an option such as -I. The check below is an EXPECT
        // because a fatal ASSERT can only stand in a function that returns void.
        const ShellRun run = run_shell("dpkg-deb " + what + " " + quoted(deb));
        EXPECT_EQ(run.status, 0) << what << ": " << run.err;
        return run.out;
    }

    TempFolder folder;
    // Stays empty until SetUp finds a package, which is how a build that left none is noticed.
    std::filesystem::path deb;
    std::filesystem::path root;
};

TEST_F(PackageTest, is_a_game_whose_dependencies_dpkg_shlibdeps_worked_out) {
    // dpkg-deb -I indents the control fields by one space, hence the space that opens each text
    // looked for. The line feed at the end rules out a longer value, such as another package name
    // that merely starts with numerix.
    const std::string control = dpkg_deb("-I");
    EXPECT_NE(control.find(" Package: numerix\n"), std::string::npos) << control;
    EXPECT_NE(control.find(" Section: games\n"), std::string::npos) << control;
    // The leading space also keeps a Pre-Depends field from matching, since there a hyphen stands
    // before the word.
    const auto depends_at = control.find(" Depends: ");
    ASSERT_NE(depends_at, std::string::npos) << control;
    // Cut down to the one line, so that a library named elsewhere, say in the description, does
    // not count.
    const std::string depends =
        control.substr(depends_at, control.find('\n', depends_at) - depends_at);
    // The libraries the programs link, each with the lowest version its symbols need.
    for (const char* library :
         {"libc6 (>= ", "libstdc++6 (>= ", "libsdl2-2.0-0 (>= ", "libpng16-16 (>= "}) {
        // The text looked for stops after ">= ": a lowest version must be given, but which one
        // depends on the system that builds.
        EXPECT_NE(depends.find(library), std::string::npos) << depends;
    }
}

TEST_F(PackageTest, holds_the_programs_the_copyright_and_a_man_page_for_each_command_on_path) {
    std::set<std::string> files;
    std::istringstream listing(dpkg_deb("-c"));
    for (std::string line; std::getline(listing, line);) {
        // The listing is like that of tar -tv, with the path last: "-rwxr-xr-x root/root 5120 ...
        // ./usr/bin/numerix" leaves "./usr/bin/numerix".
        files.insert(line.substr(line.rfind(' ') + 1));
    }
    for (const char* program : {"entry", "lire", "jeu", "donne", "bilan", "initdata", "purge",
                                "splash", "panel", "arcs", "wipe", "affiche.exe", "calcul.exe"}) {
        EXPECT_TRUE(files.contains(std::string{"./usr/libexec/numerix/"} + program)) << program;
    }
    EXPECT_TRUE(files.contains("./usr/share/doc/numerix/copyright"));
    EXPECT_TRUE(files.contains("./usr/share/applications/numerix.desktop"));
    EXPECT_TRUE(files.contains("./usr/share/icons/hicolor/256x256/apps/numerix.png"));

    std::vector<std::string> commands;
    for (const std::string& file : files) {
        // The folder "./usr/bin/" is listed as an entry too; the size check leaves it out, as it
        // would give an empty command name.
        if (file.starts_with("./usr/bin/") && file.size() > std::string{"./usr/bin/"}.size()) {
            commands.push_back(file.substr(std::string{"./usr/bin/"}.size()));
        }
    }
    // The set is sorted, so the commands come in alphabetical order. Comparing whole lists also
    // catches an extra command, which would otherwise arrive without a man page being thought of.
    EXPECT_EQ(commands, (std::vector<std::string>{"numerix", "numerix-ctl", "numerix-display",
                                                  "numerix-solve"}));
    for (const std::string& command : commands) {
        // The game in section 6, the tools in section 1.
        const std::string section = command == "numerix" ? "6" : "1";
        // For numerix-ctl this is usr/share/man/man1/numerix-ctl.1.gz. It has no leading "./", so
        // it can be joined to root; the listing's form is made by adding it.
        const std::string page =
            "usr/share/man/man" + section + "/" + command + "." + section + ".gz";
        ASSERT_TRUE(files.contains("./" + page)) << command;
        // -ww turns on all of groff's warnings and -z drops the formatted page, so whatever is
        // left to read is a complaint. The status is that of groff, the last command in the pipe.
        const ShellRun shown =
            run_shell("gzip -dc " + quoted(root / page) + " | groff -man -ww -z");
        EXPECT_EQ(shown.status, 0) << page;
        EXPECT_EQ(shown.err, "") << page << ": groff's warnings";
        const ShellRun text = run_shell("gzip -dc " + quoted(root / page));
        // Position 0, not just found: the title macro has to open the page.
        EXPECT_EQ(text.out.find(".TH "), 0u) << page;
        // Tools that index man pages take the name and summary from this line, in the form "name
        // \- summary".
        EXPECT_NE(text.out.find(".SH NAME\n" + command + " \\- "), std::string::npos) << page;
    }
}

TEST(ManPages, name_every_option_that_their_command_shows_in_its_usage) {
    for (const char* page :
         {"numerix.6", "numerix-display.1", "numerix-ctl.1", "numerix-solve.1"}) {
        // The page name up to its last dot: "numerix-display.1" has it at 15, which leaves
        // "numerix-display".
        const std::string command{page, std::string_view{page}.rfind('.')};
        // The command comes from the build tree, not from the package, so this test needs no
        // fixture and also runs where dpkg is missing.
        const ShellRun usage =
            run_shell(quoted(std::filesystem::path{NUMERIX_BIN_DIR} / command) + " --help");
        ASSERT_EQ(usage.status, 0) << command;
        // The page's source, its hyphens as a reader sees them.
        const std::string text = std::regex_replace(
            read_whole(std::filesystem::path{NUMERIX_MAN_DIR} / page), std::regex{R"(\\-)"}, "-");
        // Takes lower-case letters and hyphens only, so an option shown as --name=VALUE is
        // collected as --name. The set then keeps one of each, however often the usage repeats it.
        const std::regex option{"--[a-z][a-z-]*"};
        std::set<std::string> options;
        for (std::sregex_iterator found{usage.out.begin(), usage.out.end(), option}, end;
             found != end; ++found) {
            options.insert(found->str());
        }
        for (const std::string& name : options) {
            EXPECT_NE(text.find(name), std::string::npos) << page << ": " << name;
        }
    }
}

// The Exec line of a desktop entry split into its arguments, as a desktop does: string escapes
// first, then double-quoted arguments with \", \`, \$ and \\ inside.
std::vector<std::string> exec_arguments(std::string_view exec) {
    std::string unescaped;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        // Only a doubled backslash is folded into one here; any other escape passes through
        // unchanged.
        if (exec[i] == '\\' && i + 1 < exec.size() && exec[i + 1] == '\\') {
            ++i;
        }
        unescaped += exec[i];
    }
    // Starts with one empty argument so that back() is valid from the first character on. An empty
    // line therefore gives one empty argument, not none.
    std::vector<std::string> arguments(1);
    bool quoted_part = false;
    for (std::size_t i = 0; i < unescaped.size(); ++i) {
        const char c = unescaped[i];
        if (c == '"') {
            // The quote itself is dropped and does not end the argument: quoted and plain text
            // that touch become one argument.
            quoted_part = !quoted_part;
        } else if (quoted_part && c == '\\' && i + 1 < unescaped.size()) {
            // Must come after the test for a quote and take the next character along, or an
            // escaped quote would close the quoted part.
            arguments.back() += unescaped[++i];
        } else if (!quoted_part && c == ' ') {
            // Every space outside quotes opens an argument, so two in a row leave an empty one
            // between them.
            arguments.emplace_back();
        } else {
            arguments.back() += c;
        }
    }
    return arguments;
}

TEST(DesktopExec, splits_quoted_arguments_as_a_desktop_does) {
    // The first pass turns \\" into \" and \\$ into \$; the second drops the remaining backslashes
    // inside the outer quotes. $HOME stays as text, for sh to expand when it runs.
    EXPECT_EQ(exec_arguments(R"(sh -c "exec numerix \\"\\$HOME/numerix-data\\"")"),
              (std::vector<std::string>{"sh", "-c", R"(exec numerix "$HOME/numerix-data")"}));
}

TEST_F(PackageTest, its_menu_entry_starts_numerix_on_numerix_data_in_the_home) {
    const std::string entry = read_whole(root / "usr/share/applications/numerix.desktop");
    EXPECT_NE(entry.find("\nName=NUMERIX\n"), std::string::npos) << entry;
    // No line feed at the end here, as more categories may follow Game.
    EXPECT_NE(entry.find("\nCategories=Game;"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=numerix\n"), std::string::npos) << entry;
    // An extra check where the tool is installed; its absence does not skip the rest of the test.
    if (on_path("desktop-file-validate")) {
        const ShellRun valid = run_shell("desktop-file-validate " +
                                         quoted(root / "usr/share/applications/numerix.desktop"));
        EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
    }
    const std::string icon = read_whole(root / "usr/share/icons/hicolor/256x256/apps/numerix.png");
    // A PNG has 8 bytes of signature, then 4 of chunk length and 4 of chunk type, so width and
    // height fill bytes 16 to 23. Without this check, substr would throw on a file that is too
    // short.
    ASSERT_GE(icon.size(), 24u);
    EXPECT_EQ(icon.substr(1, 3), "PNG");
    // Two big-endian numbers, each 0 0 1 0, which is 1 * 256. The length 8 is passed because the
    // string would otherwise end at its first zero byte.
    EXPECT_EQ(icon.substr(16, 8), std::string("\0\0\1\0\0\0\1\0", 8)) << "256 x 256";

    const auto exec_at = entry.find("\nExec=");
    ASSERT_NE(exec_at, std::string::npos);
    // exec_at is the line feed before "Exec=", so the search starts one further on. The 6 below is
    // the length of "\nExec=": with line feeds at 100 and 150 the value is the 44 characters from
    // 106.
    const auto exec_end = entry.find('\n', exec_at + 1);
    const auto arguments = exec_arguments(entry.substr(exec_at + 6, exec_end - exec_at - 6));

    // Run as a desktop runs it, with the package's commands first on PATH.
    TempFolder home;
    // May be null when PATH is not set, which is why an empty text takes its place below.
    const char* path = std::getenv("PATH");
    HeadlessDisplay display{
        {.environment = {"HOME=" + home.path().string(),
                         "PATH=" + (root / "usr/bin").string() + ":" + (path ? path : "")}}};
    // env looks the first argument up on the PATH given above, where the unpacked usr/bin comes
    // before a numerix installed on the machine. HOME is a temporary folder, so the person's own
    // data is not touched.
    auto session = display.start("/usr/bin/env", arguments);
    ASSERT_TRUE(display.wait_idle(300ms, 15s)) << session.output();
    EXPECT_TRUE(std::filesystem::exists(home / "numerix-data" / "chi.dat"));
    EXPECT_NE(session.output().find("numerix: making the data folder " +
                                    (home / "numerix-data").string()),
              std::string::npos)
        << session.output();
    ASSERT_TRUE(display.key("escape"));  // entry ends, lire comes
    ASSERT_TRUE(display.wait_idle(300ms, 15s)) << session.output();
    ASSERT_TRUE(display.key("escape"));
    // The second escape leaves lire, and the run as a whole must then end with success.
    EXPECT_EQ(session.wait_for_exit(15s), 0) << session.output();
}

}  // namespace
}  // namespace numerix::testing
