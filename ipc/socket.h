#pragma once
// Where the display listens and how its clients reach it, and the page they share: the socket's
// place, who may use it, and the page in shared memory that the welcome hands over.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "gfx/page.h"

namespace numerix {

// The page in shared memory: created by the display (a memfd), mapped by every client.
class SharedPage {
  public:
    // A fresh page, all colour 0 and no text; empty with the reason when memory is refused.
    static std::optional<SharedPage> create(std::string& reason);
    // Maps the page behind `fd` (taking the descriptor over); read-only unless `writable`.
    static std::optional<SharedPage> map(int fd, bool writable);

    SharedPage(SharedPage&& other) noexcept;
    SharedPage& operator=(SharedPage&&) = delete;
    SharedPage(const SharedPage&) = delete;
    ~SharedPage();

    PageMemory& page() { return *page_; }
    const PageMemory& page() const { return *page_; }
    int fd() const { return fd_; }

  private:
    SharedPage(int fd, PageMemory* page) : fd_(fd), page_(page) {}

    int fd_ = -1;
    PageMemory* page_ = nullptr;
};

// Where the display listens: $NUMERIX_DISPLAY, else $XDG_RUNTIME_DIR/numerix/display, else
// /tmp/numerix-<uid>/display.
std::filesystem::path display_socket_path();

// Creates the socket's folder (mode 0700) when it is missing, and checks that it is a folder of
// the user's alone: not a symbolic link, owned by the user, writable by nobody else. Empty when
// it is, else the reason.
std::string prepare_socket_folder(const std::filesystem::path& socket);

// A connected socket to the display, or -1 when nothing answers there or what answers is run by
// another user.
int connect_to_display(const std::filesystem::path& socket);
// A connection to the Unix socket at `socket` made without waiting: -1 when it is not taken at
// once (nothing listens there, or its queue is full) or when another user listens there.
int connect_at_once(const std::filesystem::path& socket);
// Whether the process at the other end of the Unix socket `fd` runs as this user.
bool peer_is_this_user(int fd);
// Whether a display of this user's answers at `socket` now.
bool display_answers(const std::filesystem::path& socket);

// Waits until `fd` has something to read (or has been hung up on) for at most `limit`: false
// when the time ran out.
bool readable_within(int fd, std::chrono::milliseconds limit);

// A socket listening at `socket` (which must not exist), or -1 with the reason.
int listen_for_clients(const std::filesystem::path& socket, std::string& reason);

}  // namespace numerix
