/*
 * Packets join at the back and leave from the front, while bytes_ keeps the total still waiting.
 */
#include "outbox.h"

namespace numerix {

bool Outbox::queue(Packet packet) {
    if (packet.pointer_move && !packets_.empty() && packets_.back().pointer_move) {
        bytes_ -= packets_.back().bytes.size();
        packets_.pop_back();
    }
    bytes_ += packet.bytes.size();
    packets_.push_back(std::move(packet));
    // Over the limit the packet is queued all the same; false leaves it to the caller to drop the
    // client.
    return bytes_ <= limit_bytes;
}

bool Outbox::flush(int socket, int page_fd) {
    while (!packets_.empty()) {
        const Packet& next = packets_.front();
        switch (send_packet(socket, next.bytes, next.with_page ? page_fd : -1, true)) {
            case SendOutcome::sent:
                // Subtracted before the pop, which destroys the packet that next refers to.
                bytes_ -= next.bytes.size();
                packets_.pop_front();
                break;
            case SendOutcome::full:
                return true;  // sent when the socket has room again
            case SendOutcome::gone:
                return false;
        }
    }
    return true;
}

}  // namespace numerix
