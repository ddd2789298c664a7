#include "listener.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ipc/socket.h"

namespace numerix {

namespace {

// Out of descriptors, the listener rests this long rather than wake again at once.
constexpr auto listener_rest = std::chrono::milliseconds{100};

}  // namespace

std::optional<Listener> Listener::open(const std::filesystem::path& socket, std::string& reason) {
    if (reason = prepare_socket_folder(socket); !reason.empty()) {
        return std::nullopt;
    }
    // One display at a time on a socket: the lock beside it is taken before anything there is
    // removed or bound, and held while the display lives. It is never removed, so that two
    // displays starting together always lock the same file.
    const std::string lock_name = socket.string() + ".lock";
    const int lock = ::open(lock_name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0) {
        reason = "cannot open " + lock_name + ": " + std::strerror(errno);
        return std::nullopt;
    }
    const auto refuse = [&](std::string why) {
        ::close(lock);
        reason = std::move(why);
        return std::nullopt;
    };
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        return refuse("a display is already running at " + socket.string());
    }
    if (const int live = connect_to_display(socket); live >= 0) {
        ::close(live);
        return refuse("a display is already running at " + socket.string());
    }
    // Nothing answers there: a socket of ours left there is a display's that died. Anything else
    // stays as it is.
    struct stat left {};
    if (::lstat(socket.c_str(), &left) == 0) {
        if (!S_ISSOCK(left.st_mode)) {
            return refuse(socket.string() + " is not a socket; numerix-display leaves it alone");
        }
        if (left.st_uid != ::getuid()) {
            return refuse("the socket " + socket.string() + " belongs to another user");
        }
        ::unlink(socket.c_str());
    }
    const int fd = listen_for_clients(socket, reason);
    if (fd < 0) {
        return refuse(reason);
    }
    return Listener{fd, lock, socket};
}

Listener::Listener(Listener&& other) noexcept
    : fd_(other.fd_),
      lock_(other.lock_),
      socket_(std::move(other.socket_)),
      rests_until_(other.rests_until_) {
    other.fd_ = -1;
    other.lock_ = -1;
}

Listener::~Listener() {
    if (fd_ < 0) {
        return;
    }
    ::close(fd_);
    ::unlink(socket_.c_str());
    ::close(lock_);
}

std::optional<Listener::Accepted> Listener::accept() {
    const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        // Out of descriptors the connection stays queued; waking for it at once would spin.
        const bool out_of_descriptors = errno == EMFILE || errno == ENFILE;
        rests_until_ =
            out_of_descriptors ? std::optional{Clock::now() + listener_rest} : std::nullopt;
        return std::nullopt;
    }
    rests_until_.reset();
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid()) {
        // Only the user who runs the display may draw on it or read it.
        ::close(fd);
        return std::nullopt;
    }
    return Accepted{fd, peer.pid};
}

}  // namespace numerix
