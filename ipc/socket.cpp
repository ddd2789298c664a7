/*
 * Sets up both ends of the local connection and the memory they share. On the listening side, the
 * folder is checked first, then a socket is bound in it, and the page is created and sealed so
 * that its descriptor can be passed on. On the connecting side, a path becomes an address, then a
 * connection, which is kept only if the peer runs under the same user id. Failures come back as
 * -1, an empty optional or a reason in words, and descriptors opened on the way are closed.
 */
#include "socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace numerix {

std::optional<SharedPage> SharedPage::create(std::string& reason) {
    // Sealed at its size before any client has it: a client that shrank it would have every
    // reader of the page, the display included, die of SIGBUS; one that grew it, or sealed it
    // against writing, would leave later clients a page they could not take.
    constexpr int seals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL;
    const int fd = ::memfd_create("numerix-page", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    // The size must be set before the seals go on, since F_SEAL_GROW would refuse to enlarge the
    // empty memfd. The checks stop at the first failure, so errno still belongs to the call that
    // failed.
    if (fd < 0 || ::ftruncate(fd, sizeof(PageMemory)) != 0 ||
        ::fcntl(fd, F_ADD_SEALS, seals) != 0) {
        reason = std::string{"cannot make the shared page: "} + std::strerror(errno);
        if (fd >= 0) {
            ::close(fd);
        }
        return std::nullopt;
    }
    // map owns the descriptor from here on and closes it when it fails, so closing it here as well
    // would be a double close.
    auto page = map(fd, true);
    if (!page) {
        reason = std::string{"cannot map the shared page: "} + std::strerror(errno);
    }
    return page;
}

std::optional<SharedPage> SharedPage::map(int fd, bool writable) {
    struct stat info {};
    // The size must match exactly: touching a mapping beyond the end of a shorter file raises
    // SIGBUS.
    if (fd < 0 || ::fstat(fd, &info) != 0 ||
        info.st_size != static_cast<off_t>(sizeof(PageMemory))) {
        if (fd >= 0) {
            ::close(fd);
        }
        return std::nullopt;
    }
    void* memory = ::mmap(nullptr, sizeof(PageMemory),
                          writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        ::close(fd);
        return std::nullopt;
    }
    // The memfd starts zeroed, which is a valid page: black, no text, generation 0.
    return SharedPage{fd, static_cast<PageMemory*>(memory)};
}

// Leaves the source with -1 and null so that its destructor releases nothing. Returning a
// SharedPage inside an optional moves it, and the temporary left behind must not unmap the page.
SharedPage::SharedPage(SharedPage&& other) noexcept : fd_(other.fd_), page_(other.page_) {
    other.fd_ = -1;
    other.page_ = nullptr;
}

SharedPage::~SharedPage() {
    if (page_) {
        ::munmap(page_, sizeof(PageMemory));
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// A variable that is set but empty counts as unset. With neither variable given, user 1000 gets
// /tmp/numerix-1000/display.
std::filesystem::path display_socket_path() {
    if (const char* explicit_path = std::getenv("NUMERIX_DISPLAY");
        explicit_path && *explicit_path) {
        return explicit_path;
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        return std::filesystem::path{runtime} / "numerix" / "display";
    }
    return std::filesystem::path{"/tmp"} / ("numerix-" + std::to_string(getuid())) / "display";
}

std::string prepare_socket_folder(const std::filesystem::path& socket) {
    const std::filesystem::path folder =
        socket.parent_path().empty() ? std::filesystem::path{"."} : socket.parent_path();
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) {
        std::error_code error;
        // An error here is not reported at once: if the parent is still missing, the mkdir below
        // fails and gives the reason.
        std::filesystem::create_directories(folder.parent_path(), error);
        // EEXIST is no failure, as another process may have made the folder since the lstat. The
        // second lstat then fills info, so the checks below judge whatever is there now.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            return "cannot create " + folder.string() + ": " + std::strerror(errno);
        }
        if (::lstat(folder.c_str(), &info) != 0) {
            return "cannot look at " + folder.string() + ": " + std::strerror(errno);
        }
    }
    // Whoever may change the folder may change what the socket's name leads to.
    const std::string what = "the display's socket folder " + folder.string();
    if (S_ISLNK(info.st_mode)) {
        return what + " is a symbolic link; it must be a folder of your own";
    }
    if (!S_ISDIR(info.st_mode)) {
        return folder.string() + " is not a folder";
    }
    if (info.st_uid != ::getuid()) {
        return what + " belongs to another user; it must be a folder of your own";
    }
    // Mode 0755 passes, as others may only read and enter; 0775 has the group's write bit and is
    // refused.
    if (info.st_mode & (S_IWGRP | S_IWOTH)) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return what + " can be written by other users (mode " + mode + "); it must be yours alone";
    }
    return {};
}

namespace {

bool fill_address(const std::filesystem::path& socket, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    const std::string name = socket.string();
    // The terminating zero needs a byte too: with the 108-byte sun_path of Linux, a name of 107
    // bytes fits and one of 108 is refused, not cut.
    if (name.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    return true;
}

}  // namespace

bool peer_is_this_user(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    // For a connecting client, the kernel gives the credentials recorded when the other side
    // called listen. A failed query counts as another user.
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

namespace {

// A socket another user put in our way is not ours: our pages and keys stay ours.
int connected_to_this_user(int fd, bool connected) {
    if (!connected || !peer_is_this_user(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

int connect_to_display(const std::filesystem::path& socket) {
    sockaddr_un address{};
    if (!fill_address(socket, address)) {
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    // A display too busy to take the connection (its queue full) must not hang its client: the
    // connection is waited for a few seconds only.
    const timeval patience{.tv_sec = 5, .tv_usec = 0};
    // A zero timeout means no limit. It is put back after connect, because SO_SNDTIMEO would
    // otherwise also cut short later sends that wait for room.
    const timeval no_limit{};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &no_limit, sizeof no_limit);
    return connected_to_this_user(fd, connected);
}

int connect_at_once(const std::filesystem::path& socket) {
    sockaddr_un address{};
    if (!fill_address(socket, address)) {
        return -1;
    }
    // SOCK_NONBLOCK makes connect fail at once on a full queue, and it stays set on the returned
    // socket, so later sends and receives do not wait either.
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    return connected_to_this_user(
        fd, ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
}

bool display_answers(const std::filesystem::path& socket) {
    // This makes a real connection and drops it without a hello; with the listener's queue full it
    // can take the whole connect timeout.
    const int fd = connect_to_display(socket);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

bool readable_within(int fd, std::chrono::milliseconds limit) {
    pollfd watched{fd, POLLIN, 0};
    int ready = 0;
    do {
        // A signal restarts the wait with the full limit, so interruptions can stretch the total.
        // A limit of 0 only looks, and a negative one waits without end.
        ready = ::poll(&watched, 1, static_cast<int>(limit.count()));
    } while (ready < 0 && errno == EINTR);
    // A poll error (-1) also counts as ready, leaving the caller's next read to meet the failure.
    return ready != 0;
}

int listen_for_clients(const std::filesystem::path& socket, std::string& reason) {
    sockaddr_un address{};
    if (!fill_address(socket, address)) {
        reason = "the socket path " + socket.string() + " is too long";
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        reason = std::strerror(errno);
        return -1;
    }
    // bind creates the socket's file and fails with EADDRINUSE if the name exists, even when it
    // was left by a process that has ended.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0) {
        reason = "cannot listen on " + socket.string() + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace numerix
