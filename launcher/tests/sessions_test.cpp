// Sessions and their displays, through the real launcher: a second session beside a first one,
// the display a session starts ending with it however the session ends, Ctrl+C, pipes that a
// display must not hold, and the display's start seen from the terminal.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "desktop.h"
#include "ipc/protocol.h"
#include "platform/process.h"
#include "testing/headless/headless.h"
#include "testing/shell_run.h"

extern char** environ;

namespace numerix::testing {
namespace {

using namespace std::chrono_literals;

std::string clients_of(ControlClient& display) {
    std::string reason;
    return display.client_list(reason).value_or("(no list: " + reason + ")");
}

// The pixels of the page as they are now.
std::vector<std::uint8_t> pixels_of(const PageMemory& page) {
    return {&page.pixels[0][0], &page.pixels[0][0] + sizeof page.pixels};
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// How another session names a session run in `folder`.
std::string session_name(const std::string& words, const std::filesystem::path& folder,
                         const RunningProgram& session) {
    return "the session \"numerix " + words + "\" on " + folder.string() + " (process " +
           std::to_string(session.pid()) + ")";
}

TEST(Sessions, a_second_session_has_a_display_of_its_own_and_the_first_keeps_its_screen) {
    Desktop desktop;
    auto first = desktop.start("numerix", {"entry", "./a"});
    auto display = control_once_up(desktop.socket());
    ASSERT_TRUE(display) << first.output();
    ASSERT_TRUE(idle(*display)) << first.output();
    const auto entry_screen = pixels_of(display->page());

    auto second = desktop.start("numerix", {"lire", "./b"});
    auto own = control_once_up(desktop.socket("display-2"));
    ASSERT_TRUE(own) << second.output();
    ASSERT_TRUE(idle(*own)) << second.output();
    EXPECT_TRUE(contains(clients_of(*own), " lire foreground")) << clients_of(*own);
    EXPECT_FALSE(contains(clients_of(*display), "lire")) << clients_of(*display);
    ASSERT_TRUE(press(*own, "escape"));
    EXPECT_EQ(second.wait_for_exit(15s), 0) << second.output();
    EXPECT_TRUE(contains(second.output(),
                         "is in use by " + session_name("entry", desktop.folder() / "a", first)))
        << second.output();
    EXPECT_TRUE(contains(second.output(), "display is at " + desktop.socket("display-2").string()))
        << second.output();
    EXPECT_TRUE(display_gone(desktop.socket("display-2")));

    // entry is in front on its own screen, as it was, and answers.
    ASSERT_TRUE(idle(*display)) << first.output();
    EXPECT_TRUE(pixels_of(display->page()) == entry_screen)
        << "the first session's screen was drawn over";
    ASSERT_TRUE(press(*display, "escape"));
    EXPECT_EQ(first.wait_for_exit(15s), 0) << first.output();
}

TEST(Sessions, a_second_session_that_can_have_no_display_of_its_own_is_refused_naming_the_first) {
    // NUMERIX_DISPLAY names the one display the person wants.
    {
        HeadlessDisplay display;
        auto first = display.start("numerix", {"entry", "./a"});
        ASSERT_TRUE(display.wait_idle(300ms, 15s)) << first.output();
        const auto entry_screen = pixels_of(display.page());
        auto second = display.start("numerix", {"lire", "./b"});
        EXPECT_EQ(second.wait_for_exit(15s), 1) << second.output();
        EXPECT_TRUE(
            contains(second.output(),
                     "is in use by " + session_name("entry", display.folder() / "a", first)))
            << second.output();
        EXPECT_TRUE(contains(second.output(), "NUMERIX_DISPLAY names that display"))
            << second.output();
        EXPECT_FALSE(contains(display.clients(), "lire")) << display.clients();
        EXPECT_TRUE(pixels_of(display.page()) == entry_screen)
            << "the first session's screen was drawn over";
    }
    // No desktop for a window of its own: the first session is on a display started by hand.
    {
        Desktop desktop{false};
        auto by_hand = desktop.start_display_by_hand(desktop.socket());
        auto display = control_once_up(desktop.socket());
        ASSERT_TRUE(display) << by_hand.output();
        auto first = desktop.start("numerix", {"entry", "./a"});
        ASSERT_TRUE(idle(*display)) << first.output();
        auto second = desktop.start("numerix", {"lire", "./b"});
        EXPECT_EQ(second.wait_for_exit(15s), 1) << second.output();
        EXPECT_TRUE(contains(second.output(), "numerix-display: cannot open a window"))
            << second.output();
        EXPECT_TRUE(
            contains(second.output(), "is in use by " +
                                          session_name("entry", desktop.folder() / "a", first) +
                                          ", and this session could not open one of its own"))
            << second.output();
        EXPECT_FALSE(contains(clients_of(*display), "lire")) << clients_of(*display);
        (void)display->quit();
    }
}

TEST(Sessions, the_display_a_session_started_ends_with_it_however_it_ends) {
    enum class Ending { escape, error, ctrl_c, kill };
    struct Case {
        const char* what;
        Ending ending;
        std::optional<int> status;  // of numerix; nothing when it is killed
    };
    for (const Case c :
         {Case{"escape", Ending::escape, 0}, Case{"an error", Ending::error, 1},
          Case{"ctrl+c", Ending::ctrl_c, 130}, Case{"kill -9", Ending::kill, std::nullopt}}) {
        SCOPED_TRACE(c.what);
        Desktop desktop;
        if (c.ending == Ending::error) {
            std::filesystem::create_directories(desktop.folder() / "data");
            std::ofstream(desktop.folder() / "data" / "chi.dat") << "not a record\r\n";
        }
        auto session = desktop.start("numerix", {"lire", "./data"});
        auto display = c.ending == Ending::error ? std::nullopt : control_once_up(desktop.socket());
        if (c.ending != Ending::error) {
            ASSERT_TRUE(display) << session.output();
            ASSERT_TRUE(idle(*display)) << session.output();
        }
        switch (c.ending) {
            case Ending::escape:
                ASSERT_TRUE(press(*display, "escape"));
                break;
            case Ending::ctrl_c:  // the terminal signals its whole foreground group
                ::kill(-session.pid(), SIGINT);
                break;
            case Ending::kill:
                ::kill(session.pid(), SIGKILL);
                break;
            case Ending::error:
                break;
        }
        EXPECT_EQ(session.wait_for_exit(15s), c.status) << session.output();
        if (c.ending == Ending::error) {
            // lire stops at once, and the display with it, often before a test could connect:
            // the session says so once its display is ready.
            EXPECT_TRUE(contains(session.output(), "numerix: the display's messages go to"))
                << session.output();
        }
        EXPECT_TRUE(display_gone(desktop.socket())) << session.output();
    }
    // A display started by hand stays, and only the session's program goes with it.
    HeadlessDisplay display;
    auto session = display.start("numerix", {"entry", "./data"});
    ASSERT_TRUE(display.wait_idle(300ms, 15s)) << session.output();
    ::kill(session.pid(), SIGKILL);
    EXPECT_EQ(session.wait_for_exit(15s), std::nullopt);
    for (int attempt = 0; attempt < 500 && !display.clients().empty(); ++attempt) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(display.clients(), "") << "entry outlived its session";
}

TEST(Sessions, ctrl_c_ends_the_program_prints_the_tally_and_exits_130) {
    struct Case {
        std::vector<std::string> arguments;
        bool tally;  // a session of rounds says what they won
    };
    const Case cases[] = {{{"play", "./data"}, true},
                          {{"rounds", "./data"}, true},
                          {{"./data"}, true},
                          {{"entry", "./data"}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        HeadlessDisplay display;  // started by hand: it stays
        auto session = display.start("numerix", c.arguments);
        ASSERT_TRUE(display.wait_idle(300ms, 15s)) << session.output();
        ::kill(-session.pid(), SIGINT);
        EXPECT_EQ(session.wait_for_exit(15s), 130) << session.output();
        const std::string said = session.output();
        EXPECT_EQ(said.ends_with("numerix: 0 rounds, 0 points\n"), c.tally) << said;
        EXPECT_FALSE(contains(said, "stopped")) << said;
        // The display sees the program's connection close a moment after the session ends.
        for (int attempt = 0; attempt < 500 && !display.clients().empty(); ++attempt) {
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_EQ(display.clients(), "") << "the program has ended, the display has not";
    }
}

TEST(Sessions, a_display_started_by_a_program_lets_go_of_the_terminal) {
    Desktop desktop;
    const std::string bin = NUMERIX_BIN_DIR;
    const std::string on_the_desktop = "cd '" + desktop.folder().string() +
                                       "' && env -u NUMERIX_DISPLAY -u DISPLAY -u WAYLAND_DISPLAY "
                                       "XDG_RUNTIME_DIR='" +
                                       desktop.runtime().string() +
                                       "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ";
    struct Case {
        std::string pipeline;
        std::string first_byte;  // of what the pipeline prints
    };
    const Case cases[] = {
        {bin + "/numerix demo | head -c 1", "n"},
        {bin + "/numerix demo | cat",
         "numerix: the display's messages go to " + desktop.socket().string() + ".log\n"},
        {bin + "/splash 2>&1 | head -c 1", "s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pipeline);
        // Bounded: a pipeline that a display holds would never end.
        const ShellRun run = run_shell("timeout 60 sh -c \"" + on_the_desktop + c.pipeline + "\"");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.first_byte) << run.err;
    }
    // splash alone leaves its picture on the display it started, which stays, listening.
    auto display = control_once_up(desktop.socket());
    ASSERT_TRUE(display);
    (void)display->quit();
}

// This machine's IPv4 addresses but loopback, as `hostname -I` lists them (its loopback one
// when it has no other); nothing where `hostname` is not installed.
std::optional<std::set<std::string>> machine_ipv4_addresses() {
    if (!on_path("hostname")) {
        return std::nullopt;
    }
    std::istringstream words(run_shell("hostname -I").out);
    std::set<std::string> found;
    for (std::string word; words >> word;) {
        if (word.find(':') == std::string::npos) {
            found.insert(word);
        }
    }
    if (found.empty()) {
        found.insert("127.0.0.1");
    }
    return found;
}

// Whether `hosts` are the addresses another device can open: this machine's, never 0.0.0.0.
::testing::AssertionResult openable_elsewhere(const std::set<std::string>& hosts) {
    if (hosts.empty() || hosts.contains("0.0.0.0")) {
        return ::testing::AssertionFailure() << hosts.size() << " addresses, or 0.0.0.0";
    }
    if (const auto machine = machine_ipv4_addresses(); machine && hosts != *machine) {
        return ::testing::AssertionFailure() << "not this machine's addresses";
    }
    return ::testing::AssertionSuccess();
}

// The hosts of the browser addresses in `text`.
std::set<std::string> hosts_in(const std::string& text) {
    const std::regex address{R"(http://([^/:]+):[0-9]+/\?key=[0-9a-f]{32})"};
    std::set<std::string> hosts;
    for (std::sregex_iterator found{text.begin(), text.end(), address}, end; found != end;
         ++found) {
        hosts.insert((*found)[1]);
    }
    return hosts;
}

TEST(WebSession, runs_beside_an_open_display_and_names_this_machines_addresses) {
    Desktop desktop;
    auto by_hand = desktop.start_display_by_hand(desktop.socket());
    auto open_display = control_once_up(desktop.socket());
    ASSERT_TRUE(open_display) << by_hand.output();

    auto session = desktop.start("numerix", {"--web", "0.0.0.0:0", "entry", "./a"});
    auto display = control_once_up(desktop.socket("web"));
    ASSERT_TRUE(display) << session.output();
    ASSERT_TRUE(idle(*display)) << session.output();
    EXPECT_TRUE(openable_elsewhere(hosts_in(session.output()))) << session.output();
    EXPECT_FALSE(contains(clients_of(*open_display), "entry")) << clients_of(*open_display);
    ASSERT_TRUE(press(*display, "escape"));
    EXPECT_EQ(session.wait_for_exit(15s), 0) << session.output();
    EXPECT_TRUE(display_gone(desktop.socket("web")));
    EXPECT_TRUE(open_display->wait_idle(0ms, 1s).has_value()) << "still open, with no program";

    // numerix-display --web itself, as a person starts it.
    auto own = desktop.start("numerix-display", {"--headless", "--web", "0.0.0.0:0"},
                             {"NUMERIX_DISPLAY=" + desktop.socket("own").string()});
    auto own_display = control_once_up(desktop.socket("own"));
    ASSERT_TRUE(own_display) << own.output();
    for (int attempt = 0; attempt < 500 && hosts_in(own.output()).empty(); ++attempt) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(openable_elsewhere(hosts_in(own.output()))) << own.output();
    (void)own_display->quit();
    (void)open_display->quit();
}

TEST(DisplayStart, a_second_display_says_first_that_one_is_running) {
    HeadlessDisplay display;
    Desktop no_screen{false};  // its window would not open, nor its sound device
    auto second =
        no_screen.start("numerix-display", {}, {"NUMERIX_DISPLAY=" + display.socket().string()});
    EXPECT_EQ(second.wait_for_exit(), 1);
    EXPECT_EQ(second.output(), "numerix-display: a display is already running at " +
                                   display.socket().string() + "\n");
}

TEST(DisplayStart, a_display_whose_terminal_has_gone_carries_on) {
    Desktop desktop;
    const auto socket = desktop.socket("own");
    // Its standard error a pipe nobody reads any more, as after `numerix-display 2>&1 | head`.
    int terminal[2];
    ASSERT_EQ(::pipe2(terminal, O_CLOEXEC), 0);
    std::filesystem::create_directories(socket.parent_path());
    std::filesystem::permissions(socket.parent_path(), std::filesystem::perms::owner_all);
    const StartedProcess started = start_process(
        {.program = std::filesystem::path{NUMERIX_BIN_DIR} / "numerix-display",
         .arguments = {"--headless"},
         .environment = environment_with(std::vector{"NUMERIX_DISPLAY=" + socket.string()}),
         .own_process_group = true,
         .ends_with_caller = true,
         .standard_streams = {-1, -1, terminal[1]}});
    ::close(terminal[0]);
    ::close(terminal[1]);
    ASSERT_TRUE(started) << started.failure;
    RunningProgram display_process{started.pid, desktop.folder() / "none"};
    auto display = control_once_up(socket);
    ASSERT_TRUE(display);

    // A client of another version makes the display say on standard error why it refused it.
    const int stranger = connect_to_display(socket);
    ASSERT_GE(stranger, 0);
    ASSERT_TRUE(send_message<ClientGreeting>(
        stranger,
        message::HelloControl{.protocol = static_cast<std::uint16_t>(protocol_version + 1)}));
    EXPECT_TRUE(readable_within(stranger, 5s)) << "refused, or hung up on";
    ::close(stranger);

    EXPECT_TRUE(control_once_up(socket).has_value()) << "killed by the closed pipe";
    EXPECT_TRUE(display_process.running());
    (void)display->quit();
}

}  // namespace
}  // namespace numerix::testing
