// The display's socket: where it is, who may use it, and what is left of a display that died.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include <cstdlib>
#include <functional>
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
    // The name is kept as a pointer, so it must outlive the object; the tests pass string
    // literals.
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied before the variable is changed, since setenv and unsetenv may invalidate what
            // getenv returned.
            old_ = old;
        }
        // No value removes the variable, while an empty string sets it to empty. The cases of
        // SocketPath need both.
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    // A copy would restore the variable twice, the second time perhaps over a newer value.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    // Nothing when the variable was not set before, in which case the destructor unsets it again.
    std::optional<std::string> old_;
};

// The user of that name on Debian; the tests that need another user run as root and become it.
constexpr uid_t nobody = 65534;
// A folder others may pass through but not change.
constexpr auto open_to_pass =
    std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
    std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
    std::filesystem::perms::others_exec;

TEST(SocketPath, follows_numerix_display_then_the_runtime_folder_then_tmp) {
    struct Case {
        std::optional<std::string> numerix_display;
        std::optional<std::string> runtime_folder;
        std::string expected;
    };
    // The user's number is part of the path in /tmp, so that users who share that folder get
    // different sockets.
    const std::string fallback = "/tmp/numerix-" + std::to_string(::getuid()) + "/display";
    const Case cases[] = {
        {"/somewhere/sock", "/run/user/5", "/somewhere/sock"},
        {std::nullopt, "/run/user/5", "/run/user/5/numerix/display"},
        {"", "/run/user/5", "/run/user/5/numerix/display"},  // empty means unset
        {std::nullopt, std::nullopt, fallback},
        {std::nullopt, "", fallback},
    };
    for (const Case& c : cases) {
        // Both variables are set or cleared in each round, so the environment the tests were
        // started in cannot change the result, and both are put back before the next case.
        const ScopedVariable display{"NUMERIX_DISPLAY", c.numerix_display};
        const ScopedVariable runtime{"XDG_RUNTIME_DIR", c.runtime_folder};
        EXPECT_EQ(display_socket_path(), c.expected);
    }
}

TEST(SocketPath, its_folder_is_made_for_the_user_alone) {
    testing::TempFolder folder;
    // Neither runtime nor numerix exists yet, so more than one level of folders has to be made.
    const auto socket = folder / "runtime" / "numerix" / "display";
    // An empty string means success; anything else is the reason for the failure.
    ASSERT_EQ(prepare_socket_folder(socket), "");
    EXPECT_EQ(std::filesystem::status(socket.parent_path()).permissions(),
              std::filesystem::perms::owner_all);
    // A plain file stands where the folder would have to be, so the folder cannot be made and a
    // reason must come back.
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
    // Closing a listening socket does not remove its file, which is why a dead display leaves one
    // behind to be taken over.
    ASSERT_TRUE(std::filesystem::exists(socket));

    auto first = DisplayServer::open(socket, reason);
    ASSERT_TRUE(first) << reason;
    // The first display is still open in this same process, so the refusal must hold between two
    // servers of one process as well as between two processes.
    EXPECT_FALSE(DisplayServer::open(socket, reason));
    EXPECT_EQ(reason, "a display is already running at " + socket.string());
    // Ends the first display here rather than at the end of the test, so that the removal of its
    // socket can be seen.
    first.reset();
    EXPECT_FALSE(std::filesystem::exists(socket)) << "a display that ends removes its socket";
}

// The place of the socket as it is: the file's inode and mode, or nothing there.
std::optional<std::pair<ino_t, mode_t>> what_lies_at(const std::filesystem::path& place) {
    struct stat info {};
    // lstat does not follow a link in the last place of the path, so a socket or file swapped for
    // a link would show as a change.
    if (::lstat(place.c_str(), &info) != 0) {
        return std::nullopt;
    }
    // The mode holds the file's type as well as its permissions, so a change of either is noticed,
    // and the inode tells a file made anew from the one that was there.
    return std::pair{info.st_ino, info.st_mode};
}

TEST(DisplayServer, touches_nothing_but_its_own_socket_in_a_folder_of_the_users_alone) {
    const bool root = ::getuid() == 0;
    using Folder = const testing::TempFolder&;
    // Sets the mode outright instead of leaving it to the umask. The folder is then acceptable in
    // itself, and a case is refused for the one thing it goes on to make wrong.
    const auto mine = [](Folder folder) {
        std::filesystem::create_directory(folder / "mine");
        std::filesystem::permissions(folder / "mine", std::filesystem::perms::owner_all);
    };
    struct Case {
        const char* what;
        bool needs_root;  // to give something to another user
        // Makes what lies at the socket's place; returns the socket's path.
        std::function<std::filesystem::path(Folder)> arrange;
        std::string refusal;  // found in the reason
    };
    // The arrange functions run as root or as the user who runs the tests, and what they make is
    // refused for a different reason in each case: the kind of file, a link, the mode, or the
    // owner of the folder or of the socket.
    const Case cases[] = {
        {"a file at the socket's name", false,
         [&](Folder folder) {
             mine(folder);
             folder.write("mine/notes.txt", "notes");
             return folder / "mine" / "notes.txt";
         },
         "notes.txt is not a socket; numerix-display leaves it alone"},
        {"a socket folder that is a symbolic link to another's folder", false,
         [&](Folder folder) {
             mine(folder);
             // Gives the place of the socket something to lose: with a file there, the comparison
             // of before and after covers its inode and mode too.
             folder.write("mine/display", "notes");
             // The link leads to a folder that would pass by itself, so being a link is the one
             // reason for the refusal.
             std::filesystem::create_directory_symlink(folder / "mine", folder / "link");
             return folder / "link" / "display";
         },
         "link is a symbolic link; it must be a folder of your own"},
        {"a socket folder others may write", false,
         [](Folder folder) {
             std::filesystem::create_directory(folder / "open");
             std::filesystem::permissions(folder / "open", std::filesystem::perms::all);
             return folder / "open" / "display";
         },
         "can be written by other users (mode 0777); it must be yours alone"},
        {"a socket folder of another user", true,
         [&](Folder folder) {
             mine(folder);
             // Done last, when the folder is already made with its mode; giving a file to another
             // user takes root.
             EXPECT_EQ(::chown((folder / "mine").c_str(), nobody, nobody), 0);
             return folder / "mine" / "display";
         },
         "mine belongs to another user; it must be a folder of your own"},
        {"a socket of another user", true,
         [&](Folder folder) {
             mine(folder);
             auto socket = folder / "mine" / "display";
             std::string reason;
             ::close(listen_for_clients(socket, reason));
             // The folder stays the user's own, so the refusal has to come from the owner of the
             // socket file itself.
             EXPECT_EQ(::lchown(socket.c_str(), nobody, nobody), 0);
             return socket;
         },
         "display belongs to another user"},
    };
    for (const Case& c : cases) {
        if (c.needs_root && !root) {
            continue;  // said below
        }
        // A new folder for each case, so nothing one arrangement makes can affect the next.
        testing::TempFolder folder;
        const auto socket = c.arrange(folder);
        // Where a case makes no socket, this is empty, and it must still be empty afterwards: a
        // refused display may not have made one.
        const auto before = what_lies_at(socket);
        std::string reason;
        EXPECT_FALSE(DisplayServer::open(socket, reason)) << c.what;
        EXPECT_NE(reason.find(c.refusal), std::string::npos) << c.what << ": " << reason;
        EXPECT_EQ(what_lies_at(socket), before) << c.what << ": left as it was";
    }
    // GTEST_SKIP leaves the test at once, so it stands after the loop; the cases that need no root
    // have run by then.
    if (!root) {
        GTEST_SKIP() << "the cases of another user's folder and socket need root, to give them "
                        "to another user";
    }
}

// A connection that, unlike a program's, does not ask who runs the display.
int connect_as_anyone(const std::filesystem::path& socket) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = socket.string();
    // The address was zeroed and the last byte is left alone, so the name ends in a nul even when
    // a long path is cut.
    std::memcpy(address.sun_path, name.c_str(), std::min(name.size(), sizeof address.sun_path - 1));
    // The type must match that of the listening socket, or connect fails before the display is
    // involved.
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd >= 0 &&
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST(DisplayServer, leaves_the_socket_to_a_display_still_starting_up) {
    testing::TempFolder folder;
    const auto socket = folder / "display";
    std::string reason;
    // A display that has taken the lock beside the socket and not yet bound it: nothing answers
    // there, and still the socket is not for a second display to take.
    const int starting = ::open((socket.string() + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    // The lock belongs to this opening of the file, so it counts against a display opened in the
    // same process, and closing the descriptor lets go of it.
    ASSERT_EQ(::flock(starting, LOCK_EX), 0);
    EXPECT_FALSE(DisplayServer::open(socket, reason));
    EXPECT_EQ(reason, "a display is already running at " + socket.string());
    ::close(starting);
    EXPECT_TRUE(DisplayServer::open(socket, reason)) << "once it has gone: " << reason;
}

TEST(DisplayServer, refuses_a_client_of_another_protocol_saying_why) {
    testing::TempFolder folder;
    const auto socket = folder / "display";
    std::string reason;
    auto server = DisplayServer::open(socket, reason);
    ASSERT_TRUE(server) << reason;
    // Differs from the display's own version by one, the smallest mismatch there can be.
    const std::uint16_t older = protocol_version - 1;
    // Programs and control clients greet with different messages, and the version has to be
    // checked in both.
    const ClientGreeting::Message hellos[] = {
        message::HelloProgram{.protocol = older, .name = "entry"},
        message::HelloControl{.protocol = older}};
    for (const ClientGreeting::Message& hello : hellos) {
        const int fd = connect_to_display(socket);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(send_message<ClientGreeting>(fd, hello));
        pollfd answer{fd, POLLIN, 0};
        // Server and client share this thread, so a blocking read would wait for a server that
        // never gets its turn. Instead the server is run in steps of up to 10 ms, at most 100 of
        // them, until the answer can be read.
        for (int round = 0; round < 100 && ::poll(&answer, 1, 0) == 0; ++round) {
            server->run_once(Clock::now() + std::chrono::milliseconds{10});
        }
        const auto refusal = receive_message<DisplayGreeting>(fd);
        ASSERT_TRUE(refusal && std::holds_alternative<message::Refused>(*refusal));
        EXPECT_EQ(std::get<message::Refused>(*refusal).reason,
                  protocol_mismatch(protocol_version, older));
        // The refusal was read first; finding no packet after it means that the connection was
        // closed.
        EXPECT_FALSE(receive_packet(fd)) << "and the display hangs up";
        ::close(fd);
    }
}

TEST(DisplayServer, a_program_does_not_take_another_users_display_for_its_own) {
    if (::getuid() != 0) {
        GTEST_SKIP() << "needs root, to run a display as another user";
    }
    // The other user's display in a folder of that user's own, which others may pass through.
    testing::TempFolder folder;
    std::filesystem::permissions(folder.path(), open_to_pass);
    const auto theirs = folder / "theirs";
    std::filesystem::create_directory(theirs);
    ASSERT_EQ(::chown(theirs.c_str(), nobody, nobody), 0);
    const auto socket = theirs / "display";
    // Tells the parent when the display listens, so that it does not connect too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t other = ::fork();
    if (other == 0) {
        // The group goes first: once the user has been given up, the process may no longer change
        // its group. The child leaves by _exit, so it does not run the destructors of the parent's
        // objects, which would remove the folder.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
            ::_exit(3);
        }
        std::string reason;
        auto server = DisplayServer::open(socket, reason);
        if (!server) {
            ::_exit(4);
        }
        (void)!::write(ready[1], "r", 1);
        // About 3 s of service, so the child ends by itself if the test stops before killing it.
        for (int round = 0; round < 300; ++round) {
            server->run_once(Clock::now() + std::chrono::milliseconds{10});
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent has closed its own writing end, so a child that dies before it is ready makes
    // this read return 0 instead of blocking.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the other user's display did not start";
    ::close(ready[0]);
    // Without this check, the failure expected next might just mean that nobody was listening.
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
    std::filesystem::permissions(folder.path(), open_to_pass);
    const auto socket = folder / "display";
    std::string reason;
    auto server = DisplayServer::open(socket, reason);
    ASSERT_TRUE(server) << reason;
    // Lets everyone through the file's permissions, so that a refusal can come from nowhere but
    // the display's own check of who connects.
    std::filesystem::permissions(socket, std::filesystem::perms::all);

    // Another user says hello as a program; it must get no page (a closed socket instead).
    const pid_t other = ::fork();
    if (other == 0) {
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
            ::_exit(3);
        }
        const int fd = connect_as_anyone(socket);
        if (fd < 0) {
            ::_exit(2);
        }
        send_message<ClientGreeting>(fd, message::HelloProgram{.name = "intruder"});
        ::_exit(receive_packet(fd) ? 1 : 0);
    }
    int status = 0;
    // The server runs in this process, so it is run in steps while the child waits for its answer;
    // WNOHANG keeps waitpid from blocking. This goes on for at most 500 rounds, about 5 s.
    for (int round = 0; round < 500 && ::waitpid(other, &status, WNOHANG) == 0; ++round) {
        server->run_once(Clock::now() + std::chrono::milliseconds{10});
    }
    ASSERT_TRUE(WIFEXITED(status));
    // 0 means that the child connected and got no packet, 2 that it could not connect, 3 that it
    // could not become the other user.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the display answered another user";
}

}  // namespace
}  // namespace numerix
