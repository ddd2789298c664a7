#pragma once
// What waits to be sent to one client, in the order it goes. Sending never waits: a client
// that does not read must not stop the display, and one that lets too much pile up is let go.

#include <cstddef>
#include <deque>
#include <string>

#include "ipc/protocol.h"

namespace numerix {

class Outbox {
  public:
    // What one client may leave unread; more means it does not read.
    static constexpr std::size_t limit_bytes = 1 << 20;

    struct Packet {
        std::string bytes;
        // A program busy elsewhere only needs to learn where the pointer ended up: a move
        // replaces the move queued last, if nothing came after it.
        bool pointer_move = false;
        bool with_page = false;  // the welcome hands over the page's memfd
    };

    bool empty() const { return packets_.empty(); }
    // Queues a packet; false when more than the limit would wait.
    bool queue(Packet packet);
    // Sends what `socket` has room for, the page's descriptor with the welcome; false when
    // the peer is gone.
    bool flush(int socket, int page_fd);

  private:
    std::deque<Packet> packets_;
    std::size_t bytes_ = 0;
};

}  // namespace numerix
