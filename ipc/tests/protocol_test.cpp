// The wire format: how messages are laid out, what is not a message, and how two versions meet.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <thread>

#include "ipc/control_client.h"
#include "ipc/display_client.h"
#include "ipc/protocol.h"
#include "testing/temp_folder.h"

namespace numerix {
namespace {

template <typename Number>
std::string bytes_of(Number value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

TEST(WireFormat, a_packet_is_the_magic_the_kind_and_the_fields_in_order) {
    EXPECT_EQ(encode(message::Tone{.frequency_hz = 880, .duration_ticks = 1.5}),
              "NMRX" + bytes_of(std::uint8_t{12}) + bytes_of(std::int32_t{880}) + bytes_of(1.5));
    // The greeting as every version lays it out: the protocol number first.
    EXPECT_EQ(encode(message::HelloProgram{.name = "entry"}),
              "NMRX" + bytes_of(std::uint8_t{1}) + bytes_of(protocol_version) +
                  bytes_of(std::uint32_t{5}) + "entry");
    EXPECT_EQ(encode(message::Button{.button = 2, .pressed = true}),
              "NMRX" + bytes_of(std::uint8_t{41}) + bytes_of(std::uint16_t{2}) + "\x01");
    // A key carries the character it typed as its code point, after the flags and scan code.
    EXPECT_EQ(encode(message::Key{.news = 7, .key = {34, 2, U'é'}}),
              "NMRX" + bytes_of(std::uint8_t{23}) + bytes_of(std::uint32_t{7}) + "\x22\x02" +
                  bytes_of(std::uint32_t{0xE9}));
    EXPECT_EQ(encode(message::PressPcKey{.key = {13, false, U'+'}}),
              "NMRX" + bytes_of(std::uint8_t{43}) + bytes_of(std::uint8_t{13}) +
                  bytes_of(std::uint8_t{0}) + bytes_of(std::uint32_t{U'+'}));
}

// Every kind comes back as itself, field for field, from its own number.
template <std::size_t... Index>
void every_kind_comes_back(std::index_sequence<Index...>) {
    std::set<int> numbers;
    (
        [&] {
            using Kind = std::variant_alternative_t<Index, Message>;
            EXPECT_TRUE(numbers.insert(static_cast<int>(Kind::kind)).second)
                << "kind number " << static_cast<int>(Kind::kind) << " taken twice";
            const auto back = decode(encode(Kind{}));
            ASSERT_TRUE(back) << "kind " << static_cast<int>(Kind::kind);
            EXPECT_EQ(back->index(), Index) << "kind " << static_cast<int>(Kind::kind);
        }(),
        ...);
}

TEST(WireFormat, every_kind_has_a_number_of_its_own_and_comes_back_as_itself) {
    every_kind_comes_back(std::make_index_sequence<std::variant_size_v<Message>>{});
    const Message samples[] = {
        message::Welcome{.pointer = {2, {639, 479}}},
        message::Quiet{.quiet_ms = 70, .news_taken = 9, .generation = 4'000'000'000u, .query = 3},
        message::Key{.news = 12, .key = {160, 72}},
        message::Key{.news = 13, .key = {34, 2, U'1'}},
        message::SendKey{.key = {32, 0, U'€'}},
        message::PressPcKey{.key = {53, true}},
        message::PressPcKey{.key = {53, false, U'!'}},
        message::WaitIdle{.quiet_ms = 50, .timeout_ms = 200, .program_expected = true},
        message::Reply{.ok = false, .text = "no program is connected"},
        message::PointerReply{.report = {-2, {7, 8}}},
    };
    for (const Message& sample : samples) {
        const auto back = decode(encode(sample));
        ASSERT_TRUE(back);
        EXPECT_EQ(encode(*back), encode(sample)) << "kind index " << sample.index();
    }
}

TEST(WireFormat, what_is_not_one_whole_message_is_no_message) {
    const std::string tone = encode(message::Tone{.frequency_hz = 70, .duration_ticks = 2});
    const std::string reply = encode(message::Reply{.ok = true, .text = "abc"});
    struct Case {
        const char* what;
        std::string packet;
    };
    const Case cases[] = {
        {"empty", ""},
        {"another magic", "NMRY" + tone.substr(4)},
        {"no kind", "NMRX"},
        {"a kind of no number", "NMRX" + bytes_of(std::uint8_t{99})},
        {"cut short", tone.substr(0, tone.size() - 1)},
        {"a byte too many", tone + "x"},
        {"a boolean of 2", "NMRX" + bytes_of(std::uint8_t{60}) + "\x02" + reply.substr(6)},
        {"text longer than the packet", reply.substr(0, reply.size() - 1)},
        {"text longer than any message carries",
         "NMRX" + bytes_of(std::uint8_t{60}) + "\x01" +
             bytes_of(static_cast<std::uint32_t>(max_message_text + 1)) +
             std::string(max_message_text + 1, 'a')},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(decode(c.packet)) << c.what;
    }
}

TEST(WireFormat, a_greeting_of_another_protocol_is_read_as_far_as_its_number) {
    // A later version may lay out the rest otherwise; its number still says which it is.
    const std::string later = "NMRX" + bytes_of(std::uint8_t{1}) +
                              bytes_of(std::uint16_t{protocol_version + 1}) + "anything at all";
    const auto hello = decode(later);
    ASSERT_TRUE(hello && std::holds_alternative<message::HelloProgram>(*hello));
    EXPECT_EQ(std::get<message::HelloProgram>(*hello).protocol, protocol_version + 1);
    EXPECT_EQ(protocol_mismatch(3, 2),
              "numerix-display speaks protocol 3, this program 2: use the display of the same "
              "installation");
}

// A display of another protocol: it answers the first hello with a welcome of its own number,
// or refuses it with its own reason, and then hangs up.
class DisplayOfAnotherProtocol {
  public:
    DisplayOfAnotherProtocol(const std::filesystem::path& socket, Message answer)
        : listener_(listen_for_clients(socket, reason_)), answer_(std::move(answer)) {
        if (listener_ >= 0) {
            thread_ = std::thread{[this] {
                const int client = ::accept(listener_, nullptr, nullptr);
                if (client >= 0 && receive_message(client)) {
                    send_message(client, answer_);
                }
                ::close(client);
            }};
        }
    }
    ~DisplayOfAnotherProtocol() {
        if (thread_.joinable()) {
            thread_.join();
        }
        ::close(listener_);
    }
    DisplayOfAnotherProtocol(const DisplayOfAnotherProtocol&) = delete;
    DisplayOfAnotherProtocol& operator=(const DisplayOfAnotherProtocol&) = delete;

  private:
    std::string reason_;
    int listener_;
    Message answer_;
    std::thread thread_;
};

TEST(Versions, a_client_meeting_a_display_of_another_protocol_says_why_it_cannot_use_it) {
    const std::uint16_t later = protocol_version + 1;
    const std::string mismatch = protocol_mismatch(later, protocol_version);
    struct Case {
        const char* what;
        Message answer;
    };
    const Case cases[] = {
        {"a display that welcomes with its own number", message::Welcome{.protocol = later}},
        {"a display that refuses", message::Refused{mismatch}},
    };
    for (const Case& c : cases) {
        testing::TempFolder folder;
        const auto socket = folder / "display";
        std::string reason;
        {
            const DisplayOfAnotherProtocol display{socket, c.answer};
            EXPECT_FALSE(ControlClient::connect(socket, reason)) << c.what;
            EXPECT_EQ(reason, mismatch) << c.what << ", numerix-ctl";
        }
        ::unlink(socket.c_str());
        const DisplayOfAnotherProtocol display{socket, c.answer};
        ::setenv("NUMERIX_DISPLAY", socket.c_str(), 1);
        const auto never_started = [](const std::filesystem::path&, std::string& why) {
            why = "not started";
            return -1;
        };
        EXPECT_FALSE(DisplayClient::connect("entry", never_started, reason)) << c.what;
        EXPECT_EQ(reason, mismatch) << c.what << ", a program";
        ::unsetenv("NUMERIX_DISPLAY");
    }
}

}  // namespace
}  // namespace numerix
