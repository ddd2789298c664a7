// The display's socket: where it is, who may use it, and what is left of a display that died.

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include <cstdlib>
#include <optional>
#include <string>

#include "display/server.h"
#include "ipc/protocol.h"
#include "ipc/socket.h"
#include "testing/temp_folder.h"

namespace numerix {
namespace {

// Sets or clears an environment variable for the scope, then puts it back.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SocketPath, follows_numerix_display_then_the_runtime_folder_then_tmp) {
    struct Case {
        std::optional<std::string> numerix_display;
        std::optional<std::string> runtime_folder;
        std::string expected;
    };
    const std::string fallback = "/tmp/numerix-" + std::to_string(::getuid()) + "/display";
    const Case cases[] = {
        {"/somewhere/sock", "/run/user/5", "/somewhere/sock"},
        {std::nullopt, "/run/user/5", "/run/user/5/numerix/display"},
        {"", "/run/user/5", "/run/user/5/numerix/display"},  // empty means unset
        {std::nullopt, std::nullopt, fallback},
        {std::nullopt, "", fallback},
    };
    for (const Case& c : cases) {
        const ScopedVariable display{"NUMERIX_DISPLAY", c.numerix_display};
        const ScopedVariable runtime{"XDG_RUNTIME_DIR", c.runtime_folder};
        EXPECT_EQ(display_socket_path(), c.expected);
    }
}

TEST(SocketPath, its_folder_is_made_for_the_user_alone) {
    testing::TempFolder folder;
    const auto socket = folder / "runtime" / "numerix" / "display";
    ASSERT_EQ(prepare_socket_folder(socket), "");
    EXPECT_EQ(std::filesystem::status(socket.parent_path()).permissions(),
              std::filesystem::perms::owner_all);
    folder.write("plain", "");
    EXPECT_NE(prepare_socket_folder(folder / "plain" / "display"), "");
}

TEST(DisplayServer, takes_over_the_socket_of_a_display_that_died_but_not_of_a_live_one) {
    testing::TempFolder folder;
    const auto socket = folder / "display";
    std::string reason;
    // What a display killed outright leaves: the socket file, with nobody listening.
    const int stale = listen_for_clients(socket, reason);
    ASSERT_GE(stale, 0) << reason;
    ::close(stale);
    ASSERT_TRUE(std::filesystem::exists(socket));

    auto first = DisplayServer::open(socket, reason);
    ASSERT_TRUE(first) << reason;
    EXPECT_FALSE(DisplayServer::open(socket, reason));
    EXPECT_EQ(reason, "a display is already running at " + socket.string());
    first.reset();
    EXPECT_FALSE(std::filesystem::exists(socket)) << "a display that ends removes its socket";
}

// A connection that, unlike a program's, does not ask who runs the display.
int connect_as_anyone(const std::filesystem::path& socket) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = socket.string();
    std::memcpy(address.sun_path, name.c_str(), std::min(name.size(), sizeof address.sun_path - 1));
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd >= 0 &&
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST(DisplayServer, refuses_a_client_of_another_protocol_saying_why) {
    testing::TempFolder folder;
    const auto socket = folder / "display";
    std::string reason;
    auto server = DisplayServer::open(socket, reason);
    ASSERT_TRUE(server) << reason;
    const std::uint16_t older = protocol_version - 1;
    const Message hellos[] = {message::HelloProgram{.protocol = older, .name = "entry"},
                              message::HelloControl{.protocol = older}};
    for (const Message& hello : hellos) {
        const int fd = connect_to_display(socket);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(send_message(fd, hello));
        pollfd answer{fd, POLLIN, 0};
        for (int round = 0; round < 100 && ::poll(&answer, 1, 0) == 0; ++round) {
            server->run_once(Clock::now() + std::chrono::milliseconds{10});
        }
        const auto refusal = receive_message(fd);
        ASSERT_TRUE(refusal && std::holds_alternative<message::Refused>(*refusal));
        EXPECT_EQ(std::get<message::Refused>(*refusal).reason,
                  protocol_mismatch(protocol_version, older));
        EXPECT_FALSE(receive_message(fd)) << "and the display hangs up";
        ::close(fd);
    }
}

TEST(DisplayServer, a_program_does_not_take_another_users_display_for_its_own) {
    if (::getuid() != 0) {
        GTEST_SKIP() << "needs root, to run a display as another user";
    }
    testing::TempFolder folder;
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    const auto socket = folder / "display";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t other = ::fork();
    if (other == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(3);
        }
        std::string reason;
        auto server = DisplayServer::open(socket, reason);
        if (!server) {
            ::_exit(4);
        }
        (void)!::write(ready[1], "r", 1);
        for (int round = 0; round < 300; ++round) {
            server->run_once(Clock::now() + std::chrono::milliseconds{10});
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the other user's display did not start";
    ::close(ready[0]);
    const int anyone = connect_as_anyone(socket);
    EXPECT_GE(anyone, 0) << "something listens there";
    ::close(anyone);
    EXPECT_EQ(connect_to_display(socket), -1) << "but it is not ours";
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
}

TEST(DisplayServer, refuses_other_users) {
    if (::getuid() != 0) {
        GTEST_SKIP() << "needs root, to connect as another user";
    }
    testing::TempFolder folder;
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    const auto socket = folder / "display";
    std::string reason;
    auto server = DisplayServer::open(socket, reason);
    ASSERT_TRUE(server) << reason;
    std::filesystem::permissions(socket.parent_path(), std::filesystem::perms::all);
    std::filesystem::permissions(socket, std::filesystem::perms::all);

    // Another user says hello as a program; it must get no page (a closed socket instead).
    const pid_t other = ::fork();
    if (other == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(3);
        }
        const int fd = connect_as_anyone(socket);
        if (fd < 0) {
            ::_exit(2);
        }
        send_message(fd, message::HelloProgram{.name = "intruder"});
        ::_exit(receive_message(fd) ? 1 : 0);
    }
    int status = 0;
    for (int round = 0; round < 500 && ::waitpid(other, &status, WNOHANG) == 0; ++round) {
        server->run_once(Clock::now() + std::chrono::milliseconds{10});
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the display answered another user";
}

}  // namespace
}  // namespace numerix
