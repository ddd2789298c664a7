#include "handover.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "ipc/protocol.h"

namespace numerix {

std::filesystem::path handover_socket_path(const std::filesystem::path& display_socket) {
    return display_socket.string() + ".web";
}

bool send_connection(int channel, int connection, std::string_view already_read) {
    if (already_read.empty() || already_read.size() > longest_handed_request) {
        return false;
    }
    // One packet of the display's own sequenced sockets: sent whole or not at all.
    return send_packet(channel, already_read, connection, true) == SendOutcome::sent;
}

std::optional<HandedConnection> receive_connection(int channel) {
    std::string already_read(longest_handed_request, '\0');
    // Room for more descriptors than one, so that a message with several is seen whole and
    // none of them is left open.
    alignas(cmsghdr) char control[CMSG_SPACE(4 * sizeof(int))] = {};
    iovec bytes{already_read.data(), already_read.size()};
    msghdr message{};
    message.msg_iov = &bytes;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t got = ::recvmsg(channel, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    if (got <= 0) {
        return std::nullopt;
    }
    std::optional<HandedConnection> handed;
    for (cmsghdr* part = CMSG_FIRSTHDR(&message); part; part = CMSG_NXTHDR(&message, part)) {
        if (part->cmsg_level != SOL_SOCKET || part->cmsg_type != SCM_RIGHTS) {
            continue;
        }
        const std::size_t count = (part->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(part) + i * sizeof(int), sizeof fd);
            if (handed) {
                ::close(fd);
            } else {
                handed = HandedConnection{fd, {}};
            }
        }
    }
    // A message cut short is not the one that was sent.
    if (handed && (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC))) {
        ::close(handed->connection);
        handed.reset();
    }
    if (handed) {
        already_read.resize(static_cast<std::size_t>(got));
        handed->already_read = std::move(already_read);
    }
    return handed;
}

}  // namespace numerix
