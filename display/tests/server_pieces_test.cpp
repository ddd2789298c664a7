// The pieces the display's server is made of, each on its own: the outbox of a client, the
// idle protocol, the buttons held from several sources, the pointer counter and the tone log.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/held_buttons.h"
#include "display/idle_watch.h"
#include "display/outbox.h"
#include "display/pointer_counter.h"
#include "display/tone_log.h"
#include "ipc/protocol.h"
#include "ipc/socket.h"

namespace numerix {
namespace {

using namespace std::chrono_literals;

// Both ends of a connection, closed at the end.
struct SocketPair {
    // A descriptor already closed is marked -1, and close(-1) fails without touching anything, so
    // the destructor can run whatever a test has closed itself.
    int ends[2] = {-1, -1};
    // SOCK_SEQPACKET keeps packet boundaries: one receive gives back one packet as it was sent,
    // which the comparisons below rely on.
    SocketPair() { ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends); }
    ~SocketPair() {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    // A copy would close the same two descriptors a second time, perhaps after their numbers had
    // been given to something else.
    SocketPair(const SocketPair&) = delete;
    SocketPair& operator=(const SocketPair&) = delete;
};

// The true marks the packet as one that a later move may replace; key() leaves it out, so a key
// keeps its place in the queue.
Outbox::Packet move_to(int x) {
    return {encode<DisplayToProgram>(message::PointerMove{.position = {x, 0}}), true};
}

Outbox::Packet key() {
    return {encode<DisplayToProgram>(message::Key{})};
}

TEST(Outbox, a_move_replaces_the_move_queued_last_and_nothing_else) {
    SocketPair pair;
    Outbox outbox;
    // Move 3 replaces move 2, which is last in the queue. Move 1 stays, because the key came after
    // it: replacing it would carry the pointer past the place where the key was pressed.
    for (const auto& packet : {move_to(1), key(), move_to(2), move_to(3)}) {
        ASSERT_TRUE(outbox.queue(packet));
    }
    ASSERT_TRUE(outbox.flush(pair.ends[0], -1));
    std::vector<std::string> sent;
    // No waiting is needed: flush has already put the packets in the socket, so the first look
    // that finds nothing means that all have been read.
    while (readable_within(pair.ends[1], 0ms)) {
        sent.push_back(*receive_packet(pair.ends[1]));
    }
    EXPECT_EQ(sent, (std::vector{move_to(1).bytes, key().bytes, move_to(3).bytes}));
}

TEST(Outbox, keeps_what_the_socket_has_no_room_for_in_order_up_to_its_limit) {
    SocketPair pair;
    Outbox outbox;
    const std::string filler(4000, 'x');
    // The peer reads nothing: the socket fills, and the rest waits in the outbox.
    std::size_t queued = 0;
    int packets = 0;
    while (queued + filler.size() <= Outbox::limit_bytes) {
        // The number at the end tells the packets apart, so a lost or reordered one would show.
        ASSERT_TRUE(outbox.queue({filler + std::to_string(packets++)}));
        // Four bytes allow for the number, which is enough for packets 0 to 9999.
        queued += filler.size() + 4;
        ASSERT_TRUE(outbox.flush(pair.ends[0], -1)) << "a full socket is not a peer gone";
    }
    EXPECT_FALSE(outbox.empty());
    // The outbox is not empty, so a packet of limit_bytes goes over the limit however little is
    // waiting.
    EXPECT_FALSE(outbox.queue({std::string(Outbox::limit_bytes, 'y')})) << "over the limit";
    // What the socket took comes first, in order.
    EXPECT_EQ(*receive_packet(pair.ends[1]), filler + "0");
    EXPECT_EQ(*receive_packet(pair.ends[1]), filler + "1");
    ::close(pair.ends[1]);
    // Keeps the destructor from closing this number again.
    pair.ends[1] = -1;
    // Packets are still waiting, so flush has to write, and writing to a closed peer fails.
    EXPECT_FALSE(outbox.flush(pair.ends[0], -1)) << "the peer has gone";
}

TEST(IdleWatch, only_an_answer_to_the_latest_question_about_the_latest_news_and_page_holds) {
    // One fixed instant is passed to all the calls, so the test needs no sleeping and does not
    // depend on the machine's speed.
    const auto now = Clock::now();
    struct Case {
        const char* what;
        message::Quiet answer;  // to question 1, news 5 sent, page at generation 7
        bool holds;
    };
    const Case cases[] = {
        {"the latest", {.quiet_ms = 40, .news_taken = 5, .generation = 7, .query = 1}, true},
        {"an older question",
         {.quiet_ms = 40, .news_taken = 5, .generation = 7, .query = 0},
         false},
        {"before the latest news",
         {.quiet_ms = 40, .news_taken = 4, .generation = 7, .query = 1},
         false},
        {"before a drawing", {.quiet_ms = 40, .news_taken = 5, .generation = 6, .query = 1}, false},
    };
    for (const Case& c : cases) {
        ProgramQuiet quiet;
        ASSERT_EQ(quiet.ask(now), 1u);
        // The answer is held against news 5 and generation 7; being behind in either, or answering
        // question 0 instead of 1, makes it worthless.
        quiet.heard(c.answer, 5, 7, now);
        EXPECT_EQ(quiet.since(now, 7).has_value(), c.holds) << c.what;
        if (c.holds) {
            // The quiet began 40 ms before the answer was heard, so the start is now - 40ms, not
            // the time of the answer.
            EXPECT_EQ(*quiet.since(now, 7), now - 40ms) << c.what;
            EXPECT_FALSE(quiet.since(now, 8)) << c.what << ", then the page changes";
            EXPECT_FALSE(quiet.since(now + ProgramQuiet::answer_limit + 1ms, 7))
                << c.what << ", then it goes unanswered too long";
        }
    }
}

TEST(IdleWatch, asks_at_most_once_an_interval_and_a_wait_settles_or_times_out) {
    const auto now = Clock::now();
    ProgramQuiet quiet;
    EXPECT_EQ(quiet.ask(now), 1u);
    EXPECT_FALSE(quiet.ask(now + ProgramQuiet::query_interval - 1ms));
    EXPECT_EQ(quiet.ask(now + ProgramQuiet::query_interval), 2u);

    const IdleWait wait{.quiet = 50ms, .timeout = 200ms, .deadline = now + 200ms};
    using Verdict = IdleWait::Verdict;
    // Quiet for 49 ms falls short of the 50 asked for; at exactly 50 ms the wait settles.
    EXPECT_EQ(wait.verdict(now - 49ms, now), Verdict::waiting);
    EXPECT_EQ(wait.verdict(now - 50ms, now), Verdict::settled);
    EXPECT_EQ(wait.verdict(std::nullopt, now + 199ms), Verdict::waiting);
    EXPECT_EQ(wait.verdict(std::nullopt, now + 200ms), Verdict::timed_out);
    // Both conditions hold here, 200 ms of quiet and the deadline reached, so the order in which
    // verdict weighs them decides.
    EXPECT_EQ(wait.verdict(now, now + 200ms), Verdict::settled) << "settled wins at the end";
}

TEST(HeldButtons, a_button_is_down_while_any_source_holds_it) {
    const InputSource window{};
    const InputSource browser{InputSource::Kind::browser, 1};
    HeldButtons held;
    held.change(window, mouse_button::left, true);
    held.change(browser, mouse_button::left, true);
    held.change(browser, mouse_button::right, true);
    EXPECT_EQ(held.down(), mouse_button::left | mouse_button::right);
    held.change(window, mouse_button::left, false);
    EXPECT_EQ(held.down(), mouse_button::left | mouse_button::right) << "the browser holds both";
    EXPECT_TRUE(held.release_all_of(browser));
    EXPECT_EQ(held.down(), 0);
    EXPECT_FALSE(held.release_all_of(browser)) << "it holds nothing any more";
}

TEST(PointerCounter, a_childs_changes_are_undone_as_they_took_effect) {
    PointerCounter counter;
    counter.step(+1);  // the parent shows it: 0
    int child = 0;
    // step returns the change that took effect. The child's sum is 0 - 1 - 1 = -2, and undoing it
    // leads from -2 back to 0; summing what was asked, +1 - 1 - 1 = -1, would leave the counter at
    // -1.
    child += counter.step(+1);  // no higher than 0: no change
    child += counter.step(-1);
    child += counter.step(-1);
    EXPECT_EQ(counter.value(), -2);
    counter.undo(child);
    EXPECT_EQ(counter.value(), 0) << "back to the parent's";
    counter.reset();
    EXPECT_EQ(counter.value(), -1) << "a program that comes alone finds it hidden";
}

TEST(ToneLog, keeps_the_latest_tones_one_line_each) {
    ToneLog log;
    // One tone more than the log holds: 1 to 1001 Hz, so 1 Hz must drop out and 2 Hz becomes the
    // first line.
    for (std::size_t hz = 1; hz <= ToneLog::length + 1; ++hz) {
        log.add(static_cast<int>(hz), 1.5);
    }
    const std::string text = log.text();
    EXPECT_TRUE(text.starts_with("2 Hz 1.5 ticks\n")) << "the oldest has gone";
    EXPECT_TRUE(text.ends_with("\n1001 Hz 1.5 ticks\n"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), ToneLog::length);
}

}  // namespace
}  // namespace numerix
