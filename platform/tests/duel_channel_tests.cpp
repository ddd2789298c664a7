// The line between a duel's session and each player's jeu: every message as its line and back,
// the lines that are none, and a peer that closes, floods or stops reading.

#include "platform/duel_channel.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace numerix {
namespace {

// Sends each kind of message through duel_line and back, and compares the result with the
// original. The newline is taken off first because the readers expect a line without it.
TEST(DuelChannel, every_message_reads_back_from_its_line) {
    const RefereeMessage from_referee[] = {
        DuelStart{1, 123456789012345, {"Marie-Hélène", "Joueur 2"}, {3, 0}, "20261225-1720-3fa9"},
        DuelOtherEnded{12},
        DuelOtherResult{{357, 3, 10, 10}},
        DuelOtherChoseEncore{},
        DuelAgain{},
        DuelBack{},
        DuelOtherLeft{},
        DuelChoices{5, 90, 1},
        DuelOtherReady{},
        DuelCountdown{98765},
    };
    for (const RefereeMessage& message : from_referee) {
        std::string line = duel_line(message);
        SCOPED_TRACE(line);
        ASSERT_TRUE(line.ends_with('\n'));
        line.pop_back();
        EXPECT_EQ(referee_message_of(line), message);
    }
    const PlayerMessage from_player[] = {
        DuelEnded{{100, 1, 2, 0}}, DuelChose{true}, DuelChose{false},
        DuelChoices{0, 30, 0},     DuelReady{},     DuelLeave{}};
    for (const PlayerMessage& message : from_player) {
        std::string line = duel_line(message);
        SCOPED_TRACE(line);
        line.pop_back();
        EXPECT_EQ(player_message_of(line), message);
    }
    // Pins the exact bytes: a round trip alone would still pass if writer and reader changed their
    // format together.
    EXPECT_EQ(duel_line(DuelEnded{{100, 1, 2, 0}}), "ended\t100\t1\t2\t0\n");
}

// Each reader must refuse the line as a whole rather than fill in what is missing or ignore what
// is left over.
TEST(DuelChannel, a_line_that_is_not_a_whole_message_reads_as_none) {
    for (const char* line : {
             "",
             "start\t2\t0\tA\tB\t0\t0\td1",   // a third player
             "start\t0\t0\tA\t\t0\t0\td1",    // a name missing
             "start\t0\t0\tA\tB\t0\t0",       // no id
             "start\t0\t-5\tA\tB\t0\t0\td1",  // a clock before its start
             "other-ended\t",                 //
             "other-ended\t12\t3",            // a word too many
             "other-result\t357\t3\t10",      // no points
             "other-result\t357 3 10 10",     // blanks, not tabs
             "other-result\t-1\t3\t10\t10",   //
             "again\t",                       //
             "Again",                         //
             "other-left\r",                  //
             "ended\t100\t1\t2\t0",           // the player's word
         }) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(referee_message_of(line));
    }
    // "again" is a referee's word, so the player's reader refuses it; "choices" has two numbers
    // here where a whole message has three.
    for (const char* line : {"", "ended\t100\t1\t2", "ended\t100\t1\t2\t0\t0", "encore\t", "Encore",
                             "again", "ready\t1", "choices\t2\t45"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(player_message_of(line));
    }
}

// A connected pair of sockets: near is the channel under test, far a bare descriptor through which
// the test plays the peer.
struct Pair {
    Pair() {
        int ends[2];
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        near = DuelChannel::adopt(ends[0]);
        far = ends[1];
    }
    ~Pair() { ::close(far); }
    DuelChannel near;
    int far = -1;
};

TEST(DuelChannel, lines_arrive_whole_and_a_closed_peer_is_gone) {
    Pair pair;
    // Eight bytes: the six of "again" with its newline, then the first two of "back", whose rest
    // is written later.
    const std::string bytes = "again\nba";
    ASSERT_EQ(::write(pair.far, bytes.data(), bytes.size()), 8);
    EXPECT_EQ(pair.near.receive(), "again");
    EXPECT_EQ(pair.near.receive(), std::nullopt) << "half a line waits for the rest";
    ASSERT_EQ(::write(pair.far, "ck\n", 3), 3);
    EXPECT_EQ(pair.near.receive(), "back");
    EXPECT_FALSE(pair.near.gone());
    ::close(std::exchange(pair.far, -1));
    // The receive comes before the check of gone() so that the channel has had the chance to read
    // the end of the stream.
    EXPECT_EQ(pair.near.receive(), std::nullopt);
    EXPECT_TRUE(pair.near.gone());
}

// Only the lower bound of the wait is checked, so a slow machine cannot fail the test. Running out
// of time must not count as losing the peer.
TEST(DuelChannel, a_wait_for_a_line_ends_by_its_deadline) {
    Pair pair;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(pair.near.receive_by(start + std::chrono::milliseconds{30}), std::nullopt);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds{30});
    EXPECT_FALSE(pair.near.gone());
}

TEST(DuelChannel, a_peer_that_floods_or_never_reads_is_gone_and_never_blocks) {
    {
        Pair pair;
        // There is no newline in these 600 bytes, so the channel has to give up on the line
        // instead of gathering more.
        const std::string endless(600, 'x');
        ASSERT_EQ(::write(pair.far, endless.data(), endless.size()), 600);
        EXPECT_EQ(pair.near.receive(), std::nullopt);
        EXPECT_TRUE(pair.near.gone()) << "no line is that long";
    }
    {
        Pair pair;
        const std::string line = duel_line(DuelOtherEnded{12});
        // Ends only when a send finds the peer gone; a send that blocked would hang the test here
        // rather than fail it.
        while (!pair.near.gone()) {
            pair.near.send(line);  // the far end reads nothing
        }
        SUCCEED() << "the sends returned once the socket was full";
    }
}

TEST(DuelChannel, a_descriptor_is_taken_only_when_it_is_a_stream_socket) {
    EXPECT_TRUE(std::holds_alternative<std::string>(DuelChannel::open("x")));
    // A well-formed number, but one that this process is not expected to have open.
    EXPECT_TRUE(std::holds_alternative<std::string>(DuelChannel::open("987")));
    // A pipe end is open and readable yet no socket, so it gets past a check that only asks
    // whether the descriptor exists.
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const auto opened = DuelChannel::open(std::to_string(pipe_ends[0]));
    ASSERT_TRUE(std::holds_alternative<std::string>(opened));
    // rfind from position 0 can match only at the very start, so 0 means the message begins with
    // the option and its number. The reason after it is left open.
    EXPECT_EQ(
        std::get<std::string>(opened).rfind("--duel-fd " + std::to_string(pipe_ends[0]) + ": ", 0),
        0u);
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
}

}  // namespace
}  // namespace numerix
