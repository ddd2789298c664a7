#pragma once
// Where the display listens: its socket, the lock that keeps it the only display there, and
// the connections it takes, only ever from its own user.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

#include "device/device.h"

namespace numerix {

class Listener {
  public:
    // Listens at `socket`, in a folder of the user's alone. A stale socket of the user's, left by
    // a display that died, is replaced; a live display there, or anything else at that name, is
    // refused. Empty with the reason on failure.
    static std::optional<Listener> open(const std::filesystem::path& socket, std::string& reason);
    Listener(Listener&& other) noexcept;
    Listener& operator=(Listener&&) = delete;
    Listener(const Listener&) = delete;
    // The socket goes, and the lock with it: another display may start there.
    ~Listener();

    int fd() const { return fd_; }
    // Out of descriptors, the listener is not watched until then.
    std::optional<Clock::time_point> rests_until() const { return rests_until_; }
    bool listening(Clock::time_point now) const { return !rests_until_ || now >= *rests_until_; }

    struct Accepted {
        int fd = -1;
        pid_t pid = 0;
    };
    // The connection waiting, when there is one and it is the user's own (another user's is
    // closed at once).
    std::optional<Accepted> accept();

  private:
    Listener(int fd, int lock, std::filesystem::path socket)
        : fd_(fd), lock_(lock), socket_(std::move(socket)) {}

    int fd_ = -1;
    int lock_ = -1;  // held while the display lives
    std::filesystem::path socket_;
    std::optional<Clock::time_point> rests_until_;
};

}  // namespace numerix
