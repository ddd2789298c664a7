// What no client can do to the display: freeze it by not reading, fill it with connections
// that say nothing, make its memory grow without end, or start a second display beside it
// unseen; and what a program does when the display dies under it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>
#include <vector>

#include "display/tests/hostile_page.h"
#include "ipc/protocol.h"
#include "ipc/socket.h"
#include "platform/process.h"
#include "testing/headless/headless.h"

namespace numerix {
namespace {

using namespace std::chrono_literals;
using testing::HeadlessDisplay;
using testing::probe_counts_a_click;

// A connection that says hello as `hello` does and takes the welcome: a client of the display
// without any of the clients' good manners.
int greeted_connection(const std::filesystem::path& socket, const ClientGreeting::Message& hello) {
    const int fd = connect_to_display(socket);
    // The answer is waited for, so the caller gets its descriptor back after the display has dealt
    // with the hello. On failure fd may be -1, and closing that merely returns an error.
    if (fd < 0 || !send_message<ClientGreeting>(fd, hello) ||
        !receive_message<DisplayGreeting>(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A connection that never says anything; -1 when the display did not take it.
int silent_connection(const std::filesystem::path& socket) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // One byte less than the field is copied into a zeroed address, so the path keeps its final
    // null byte.
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    // Not blocking: when the display's queue of waiting connections is full, connect fails at once
    // instead of holding up the test, and the caller gets -1.
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd >= 0 &&
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// How many of `fds` the display has hung up on within `limit` (what it sent first is read past).
std::size_t hung_up_on(const std::vector<int>& fds, std::chrono::milliseconds limit) {
    std::vector<bool> ended(fds.size(), false);
    std::size_t count = 0;
    char bytes[256];
    for (const auto give_up = Clock::now() + limit; count < fds.size() && Clock::now() < give_up;) {
        std::vector<pollfd> watched;
        for (const int fd : fds) {
            watched.push_back({fd, POLLIN, 0});
        }
        ::poll(watched.data(), watched.size(), 10);
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // An ended connection stays readable, so the flag keeps it from being counted twice.
            // One packet is read per pass; a positive result is something sent earlier, and 0 is
            // the end of the connection. MSG_DONTWAIT is there because the connections passed in
            // may be blocking ones.
            if (!ended[i] && (watched[i].revents & (POLLIN | POLLHUP)) &&
                ::recv(fds[i], bytes, sizeof bytes, MSG_DONTWAIT) == 0) {
                ended[i] = true;
                ++count;
            }
        }
    }
    return count;
}

// What the display has written to its log once it holds `words` (within two seconds).
std::string display_output_once_it_holds(HeadlessDisplay& display, const std::string& words) {
    std::string said;
    // 200 looks, 10 ms apart. If the words never come, the last text read is returned all the
    // same, so the caller's own check fails and can print it.
    for (int look = 0; look < 200 && (said = display.display_output()).find(words) == said.npos;
         ++look) {
        std::this_thread::sleep_for(10ms);
    }
    return said;
}

// The probe is the witness: its clicks are checked in between the requests, so a display stuck on
// writing to the deaf client shows up as a click that is not counted.
TEST(HostileClients, one_that_never_reads_is_dropped_and_the_program_goes_on_being_answered) {
    HeadlessDisplay display;
    auto probe = display.start("display-probe");
    ASSERT_TRUE(display.wait_idle());
    const int deaf = greeted_connection(display.socket(), message::HelloControl{});
    ASSERT_GE(deaf, 0);
    // Requests on and on, not one answer read: the answers pile up at the display.
    const std::string request = encode<ControlToDisplay>(message::ClientList{});
    bool dropped = false;
    int presses = 0;
    // The bound ends the loop even if no hang-up is ever noticed. A turn that finds the socket
    // full counts towards it too.
    for (int sent = 0; sent < 1'000'000 && !dropped; ++sent) {
        switch (send_packet(deaf, request, -1, true)) {
            case SendOutcome::sent:
                break;
            case SendOutcome::full: {
                // Waiting up to 10 ms for room keeps the loop from spinning. The request that did
                // not fit is not kept: the next turn sends an identical one.
                pollfd room{deaf, POLLOUT, 0};
                ::poll(&room, 1, 10);
                break;
            }
            case SendOutcome::gone:
                dropped = true;
                break;
        }
        // Checked at 0, 5000, 10000 and so on. The probe's row shows its total since it started,
        // so presses grows by one per check and is never reset.
        if (sent % 5000 == 0) {
            ASSERT_TRUE(probe_counts_a_click(display, ++presses)) << "after " << sent;
        }
    }
    // If no send reported the hang-up, the display gets five more seconds, during which the
    // answers still queued are read past until the end shows.
    EXPECT_TRUE(dropped || hung_up_on({deaf}, 5s) == 1)
        << "the client that does not read is dropped";
    EXPECT_TRUE(probe_counts_a_click(display, ++presses));
    EXPECT_NE(display.display_output().find("which does not read what the display sends"),
              std::string::npos)
        << display.display_output();
    ::close(deaf);
}

TEST(HostileClients,
     a_thousand_that_never_speak_are_let_go_and_the_program_goes_on_being_answered) {
    HeadlessDisplay display;
    auto probe = display.start("display-probe");
    ASSERT_TRUE(display.wait_idle());
    // Room for the thousand here; the display keeps its own limit of descriptors.
    rlimit files{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &files), 0);
    // The soft limit may be raised no further than the hard one, hence the minimum. The display
    // was started above, before this change, so it does not inherit it.
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, 4096);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &files), 0);
    std::vector<int> silent;
    for (int i = 0; i < 1000; ++i) {
        // A connection the display did not take is left out, so the count below is compared with
        // those that really got in.
        if (const int fd = silent_connection(display.socket()); fd >= 0) {
            silent.push_back(fd);
        }
        if (i % 100 == 0) {
            // The expected total follows from i: 1 at i = 0, 2 at i = 100, up to 10 at i = 900.
            // The check after the loop is therefore the 11th click.
            ASSERT_TRUE(probe_counts_a_click(display, i / 100 + 1)) << "after " << i;
        }
    }
    EXPECT_EQ(hung_up_on(silent, 10s), silent.size()) << "every silent client is let go";
    for (const int fd : silent) {
        ::close(fd);
    }
    EXPECT_TRUE(probe_counts_a_click(display, 11));
    const auto clients = display.ctl({"clients"});
    EXPECT_EQ(clients.status, 0) << "a new client gets in again: " << clients.err;
}

TEST(HostileClients, one_that_resizes_or_seals_the_page_harms_no_one_else) {
    // Headless the display itself looks at the page only for wait-idle; the browser view copies
    // it whenever a program draws.
    const std::vector<std::string> views[] = {{"--headless"},
                                              {"--headless", "--web", "127.0.0.1:0"}};
    for (const auto& view : views) {
        // A fresh display and probe for each view, so the probe's count starts again from zero
        // along with presses.
        HeadlessDisplay display{{.arguments = view, .environment = {}}};
        auto probe = display.start("display-probe");
        ASSERT_TRUE(display.wait_idle());
        int presses = 0;
        for (const testing::PageHarm& harm : testing::page_harms()) {
            // This passes whether the system call was done or refused, as long as a page was
            // handed over. What decides is the next check, made after each harm on the same
            // display, so the harms follow one another there.
            ASSERT_TRUE(testing::harm_the_page(display, harm));
            ASSERT_TRUE(testing::display_still_serves(display, ++presses))
                << view.back() << ": the page " << harm.what;
        }
    }
}

TEST(HostileClients, the_65th_client_is_refused_saying_why_and_gets_in_once_one_has_gone) {
    HeadlessDisplay display;  // its own control connection is the first client
    std::vector<int> others;
    // i runs from 1 to 63; with the display's own control connection that makes 64 clients, and
    // the numerix-ctl below is the 65th.
    for (int i = 1; i < 64; ++i) {
        others.push_back(greeted_connection(display.socket(), message::HelloControl{}));
        ASSERT_GE(others.back(), 0) << "client " << i + 1;
    }
    const std::string full = "numerix-display has 64 clients already";
    const auto refused = display.ctl({"clients"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "numerix-ctl: " + full + "\n");
    auto probe = display.start("display-probe");
    EXPECT_EQ(probe.wait_for_exit(), 1);
    EXPECT_NE(probe.output().find("display-probe: " + full), std::string::npos) << probe.output();
    // The program was refused after numerix-ctl, so once its line is in the log the earlier one is
    // there too, and both can be looked for in the same text.
    const std::string said = display_output_once_it_holds(display, "refused a program");
    // The process number differs from run to run, so the line is checked in two parts, before and
    // after it.
    EXPECT_NE(said.find("numerix-display: refused numerix-ctl (pid "), std::string::npos) << said;
    EXPECT_NE(said.find("): " + full + "\n"), std::string::npos) << said;

    ::close(others.back());
    // Taken off the list so that the last loop does not close the same number again, which might
    // by then belong to another descriptor.
    others.pop_back();
    const auto one_gone = [&] { return display.ctl({"clients"}).status == 0; };
    // The display notices the closed connection in its own time, so numerix-ctl is tried again for
    // a while.
    for (int look = 0; look < 100 && !one_gone(); ++look) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(one_gone()) << "a place is free again";
    for (const int fd : others) {
        ::close(fd);
    }
}

TEST(HostileClients, the_tone_log_keeps_the_latest_thousand_tones) {
    HeadlessDisplay display;
    const int program = greeted_connection(display.socket(), message::HelloProgram{.name = "bips"});
    ASSERT_GE(program, 0);
    // The frequency doubles as a serial number, which lets the checks below tell which tones were
    // kept.
    for (int hz = 1; hz <= 1500; ++hz) {
        ASSERT_TRUE(send_message<ProgramToDisplay>(
            program, message::Tone{.frequency_hz = hz, .duration_ticks = 0}));
    }
    std::vector<ToneRecord> tones;
    // A successful send does not mean the tone is logged yet, so the log is read until the last
    // one, 1500, is at its end.
    for (int look = 0; look < 500 && (tones.empty() || tones.back().frequency_hz != 1500); ++look) {
        tones = display.tones();
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_EQ(tones.size(), 1000u);
    // 1500 tones less the 1000 kept leaves the first 500 dropped, so the oldest left is 501.
    EXPECT_EQ(tones.front().frequency_hz, 501);
    EXPECT_EQ(tones.back().frequency_hz, 1500);
    ::close(program);
}

TEST(HostileClients, two_displays_started_together_leave_one_listening_and_none_unseen) {
    testing::TempFolder folder;
    const auto socket = folder / "display";
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // The display's program is taken from the folder of the running test program.
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "numerix-display";
    // Which display wins depends on timing, so the race is run ten times.
    for (int round = 0; round < 10; ++round) {
        const ProcessStart how{
            .program = program,
            .arguments = {"--headless"},
            .environment = environment_with(std::vector{"NUMERIX_DISPLAY=" + socket.string()}),
            .standard_streams = {-1, nowhere, nowhere}};
        const pid_t displays[] = {start_process(how).pid, start_process(how).pid};
        ASSERT_GT(displays[0], 0);
        ASSERT_GT(displays[1], 0);
        // The one that lost ends at once; the other answers, and is the one still running.
        bool ended[] = {false, false};
        for (int look = 0; look < 1000 && !ended[0] && !ended[1]; ++look) {
            for (std::size_t i = 0; i < 2; ++i) {
                int status = 0;
                // With WNOHANG waitpid gives 0 while the process runs, so a match means it has
                // ended and been reaped. Both are looked at in each pass, so two ends at once are
                // both seen.
                if (::waitpid(displays[i], &status, WNOHANG) == displays[i]) {
                    ended[i] = true;
                    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "round " << round;
                }
            }
            std::this_thread::sleep_for(10ms);
        }
        if (ended[0] == ended[1]) {
            // Only a display not yet reaped may be signalled: a reaped one's number may already
            // be another process's.
            for (std::size_t i = 0; i < 2; ++i) {
                if (!ended[i]) {
                    ::kill(displays[i], SIGTERM);
                    wait_for_exit(displays[i]);
                }
            }
            FAIL() << "round " << round
                   << (ended[0] ? ": both displays ended" : ": both kept running");
        }
        const pid_t running = displays[ended[0] ? 1 : 0];
        const int connection = connect_to_display(socket);
        ucred peer{};
        socklen_t size = sizeof peer;
        // For a connecting Unix socket these are the credentials of the process that listens,
        // which tells whose socket stands at that name.
        EXPECT_EQ(::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size), 0);
        EXPECT_EQ(peer.pid, running) << "round " << round
                                     << ": the display that runs is the one "
                                        "that answers";
        ::close(connection);
        ::kill(running, SIGTERM);
        // Waiting for the end also keeps this display out of the next round, which uses the same
        // socket path.
        EXPECT_EQ(wait_for_exit(running), 0);
    }
    ::close(nowhere);
}

TEST(KilledDisplay, a_program_says_the_display_went_away_and_ends_with_status_1) {
    HeadlessDisplay display;
    auto probe = display.start("display-probe");
    // The probe must be connected and settled before the kill, or it would fail for want of a
    // display instead. SIGKILL cannot be caught, so the display says no goodbye.
    ASSERT_TRUE(display.wait_idle());
    ::kill(display.display_pid(), SIGKILL);
    EXPECT_EQ(probe.wait_for_exit(), 1);
    EXPECT_NE(probe.output().find("display-probe: the display went away"), std::string::npos)
        << probe.output();
}

TEST(KilledDisplay, a_session_reports_it_and_ends_with_status_1) {
    HeadlessDisplay display;
    ASSERT_EQ(display.start("initdata").wait_for_exit(), 0);
    auto session = display.start("numerix", {"entry", "./"});
    ASSERT_TRUE(display.wait_idle(300ms, 15s)) << session.output();
    ::kill(display.display_pid(), SIGKILL);
    EXPECT_EQ(session.wait_for_exit(15s), 1);
    const std::string said = session.output();
    // Both the program inside the session and the session itself must name the cause, and neither
    // may take it for a window closed by the person.
    EXPECT_NE(said.find("entry: the display went away"), std::string::npos) << said;
    EXPECT_NE(said.find("numerix: the display went away"), std::string::npos) << said;
    EXPECT_EQ(said.find("the window was closed"), std::string::npos) << said;
}

}  // namespace
}  // namespace numerix
