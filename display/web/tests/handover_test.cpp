/*
 * Passes descriptors through a Unix socket pair whose two ends both live in this process, so a
 * message waits in the socket until the test itself receives it. The cases cover a normal
 * handover, the limits on the request's size, and messages carrying no descriptor or two. Each
 * descriptor received is a new one, which the test has to close itself.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "display/web/handover.h"

namespace numerix {
namespace {

// Both ends of a Unix socket pair of the kind the displays hand connections over.
struct Pair {
    int ends[2] = {-1, -1};
    // SOCK_SEQPACKET keeps message boundaries: one receive takes one whole message, so the bytes
    // and the descriptor sent together arrive together.
    Pair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends), 0); }
    ~Pair() {
        for (const int fd : ends) {
            // An end still at -1 was never opened, as when socketpair fails.
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
};

// F_GETFD fails on a number that is not open, so this counts the open ones below 1024. Only the
// difference between two counts means anything, as the test program has files of its own open.
int open_descriptors() {
    int count = 0;
    for (int fd = 0; fd < 1024; ++fd) {
        count += ::fcntl(fd, F_GETFD) >= 0 ? 1 : 0;
    }
    return count;
}

TEST(Handover, the_connection_arrives_with_the_bytes_read_of_it) {
    Pair channel;
    Pair connection;  // stands for the browser's TCP connection
    const std::string request = "GET /?key=00112233445566778899aabbccddeeff HTTP/1.1\r\n\r\n";
    ASSERT_TRUE(send_connection(channel.ends[0], connection.ends[0], request));
    auto handed = receive_connection(channel.ends[1]);
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->already_read, request);
    // Both descriptors refer to the same open socket, so closing one leaves the other usable; Pair
    // still closes the sender's.
    EXPECT_NE(handed->connection, connection.ends[0]) << "a descriptor of its own";
    // The close-on-exec flag belongs to a descriptor and does not travel with it, so the receiving
    // side has to set it.
    EXPECT_TRUE(::fcntl(handed->connection, F_GETFD) & FD_CLOEXEC) << "kept from the programs";
    // The same connection: what goes in at the browser's end comes out of the one received.
    ASSERT_EQ(::write(connection.ends[1], "x", 1), 1);
    char got = 0;
    EXPECT_EQ(::read(handed->connection, &got, 1), 1);
    EXPECT_EQ(got, 'x');
    ::close(handed->connection);
}

TEST(Handover, nothing_goes_that_the_other_side_could_not_take_whole) {
    Pair channel;
    Pair connection;
    // An empty request and one of 8193 bytes are refused, while 8192 still goes. Had a refused one
    // left a message behind, the single receive below would get that first and the size would not
    // match.
    EXPECT_FALSE(send_connection(channel.ends[0], connection.ends[0], ""));
    EXPECT_FALSE(send_connection(channel.ends[0], connection.ends[0],
                                 std::string(longest_handed_request + 1, 'x')));
    EXPECT_TRUE(send_connection(channel.ends[0], connection.ends[0],
                                std::string(longest_handed_request, 'x')));
    const auto handed = receive_connection(channel.ends[1]);
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->already_read.size(), longest_handed_request);
    ::close(handed->connection);
}

TEST(Handover, a_message_without_a_connection_or_with_several_leaves_nothing_open) {
    Pair channel;
    EXPECT_FALSE(receive_connection(channel.ends[1])) << "nothing sent yet: no wait";
    // The receive that refuses this message also takes it off the channel, so the later receive
    // meets the next message and not this one.
    ASSERT_EQ(::send(channel.ends[0], "GET", 3, 0), 3);
    EXPECT_FALSE(receive_connection(channel.ends[1])) << "bytes without a connection";

    Pair first;
    Pair second;
    // Counted once both pairs are open, so only what the receive opens can change the number.
    const int before = open_descriptors();
    int both[2] = {first.ends[0], second.ends[0]};
    // Aligned as a cmsghdr because the header is written straight into this buffer. CMSG_SPACE
    // includes the padding the buffer needs; CMSG_LEN below gives the length without the trailing
    // padding.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof both)] = {};
    char bytes[] = "GET";
    iovec data{bytes, 3};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* rights = CMSG_FIRSTHDR(&message);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    rights->cmsg_len = CMSG_LEN(sizeof both);
    std::memcpy(CMSG_DATA(rights), both, sizeof both);
    // The result counts the data bytes only, not the descriptors.
    ASSERT_EQ(::sendmsg(channel.ends[0], &message, 0), 3);
    const auto handed = receive_connection(channel.ends[1]);
    ASSERT_TRUE(handed) << "the first is taken";
    ::close(handed->connection);
    // With the first one closed above, a second left open would make this one more than before.
    EXPECT_EQ(open_descriptors(), before) << "the second is closed";
}

}  // namespace
}  // namespace numerix
