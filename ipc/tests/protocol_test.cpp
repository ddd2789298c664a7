// The wire format: how messages are laid out, what is not a message, and how two versions meet.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <thread>
#include <typeinfo>

#include "ipc/control_client.h"
#include "ipc/display_client.h"
#include "ipc/protocol.h"
#include "testing/temp_folder.h"

namespace numerix {
namespace {

// Copies the value's bytes exactly as they lie in memory, so expected packets are in the machine's
// own byte order. The argument's type fixes the width: uint16_t{2} gives two bytes and int32_t{2}
// four, which is why the tables below spell out each type.
template <typename Number>
std::string bytes_of(Number value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// The start of a packet: the magic and the kind's number.
std::string head(std::uint8_t kind) {
    // The magic takes bytes 0 to 3 and the kind byte 4, so a message's first field starts at byte
    // 5.
    return "NMRX" + bytes_of(kind);
}

// A four-byte length and then the characters, with no terminating zero: "full" takes eight bytes.
std::string text_of(const std::string& text) {
    return bytes_of(static_cast<std::uint32_t>(text.size())) + text;
}

// Expected bytes are put together by hand here, without decode. A change made alike in encode and
// decode would still pass a round trip, but fails this test.
TEST(WireFormat, every_kind_is_laid_out_as_its_magic_number_and_fields_in_order) {
    using std::int32_t, std::uint8_t, std::uint16_t, std::uint32_t;
    const auto point = [](int32_t x, int32_t y) { return bytes_of(x) + bytes_of(y); };
    // The protocol number is the first field of both hellos and of the welcome. Refused carries
    // none, only its text.
    const std::string version = bytes_of(protocol_version);
    struct Case {
        std::string packet;
        std::string bytes;
    };
    // Neighbouring fields of the same type mostly get different values, as in Quiet's 9, 4 and 3,
    // so that swapped fields show. A true boolean can be appended as "\x01", but false needs
    // bytes_of(uint8_t{0}), because a literal holding only a zero byte appends as an empty string.
    // A key without a character still carries its four-byte code point, as 0.
    const Case cases[] = {
        {encode<ClientGreeting>(message::HelloProgram{.name = "entry"}),
         head(1) + version + text_of("entry")},
        {encode<ClientGreeting>(message::HelloControl{}), head(2) + version},
        {encode<DisplayGreeting>(message::Welcome{.pointer = {2, {639, 479}}}),
         head(3) + version + bytes_of(uint16_t{2}) + point(639, 479)},
        {encode<DisplayGreeting>(message::Refused{"full"}), head(4) + text_of("full")},
        {encode<ProgramToDisplay>(message::HidePointer{}), head(10)},
        {encode<ProgramToDisplay>(message::ShowPointer{}), head(11)},
        {encode<ProgramToDisplay>(message::Tone{.frequency_hz = 880, .duration_ticks = 1.5}),
         head(12) + bytes_of(int32_t{880}) + bytes_of(1.5)},
        {encode<ProgramToDisplay>(
             message::Quiet{.quiet_ms = 70, .news_taken = 9, .generation = 4, .query = 3}),
         head(13) + bytes_of(int32_t{70}) + bytes_of(uint32_t{9}) + bytes_of(uint32_t{4}) +
             bytes_of(uint32_t{3})},
        {encode<ProgramToDisplay>(message::Drawn{}), head(14)},
        {encode<DisplayToProgram>(message::PointerState{.news = 5, .pointer = {1, {3, 4}}}),
         head(20) + bytes_of(uint32_t{5}) + bytes_of(uint16_t{1}) + point(3, 4)},
        {encode<DisplayToProgram>(message::ButtonChange{.news = 6, .pointer = {2, {5, 6}}}),
         head(21) + bytes_of(uint32_t{6}) + bytes_of(uint16_t{2}) + point(5, 6)},
        {encode<DisplayToProgram>(message::PointerMove{.news = 7, .position = {8, 9}}),
         head(22) + bytes_of(uint32_t{7}) + point(8, 9)},
        // A key carries the character it typed as its code point, after the flags and scan code.
        {encode<DisplayToProgram>(message::Key{.news = 12, .key = {34, 2, U'é'}}),
         head(23) + bytes_of(uint32_t{12}) + bytes_of(uint8_t{34}) + bytes_of(uint8_t{2}) +
             bytes_of(uint32_t{0xE9})},
        {encode<DisplayToProgram>(message::QuietQuery{.query = 11}),
         head(24) + bytes_of(uint32_t{11})},
        {encode<DisplayToProgram>(message::Goodbye{}), head(25)},
        {encode<DisplayToControl>(message::Goodbye{}), head(25)},
        {encode<ControlToDisplay>(message::Move{.position = {10, 20}}), head(40) + point(10, 20)},
        {encode<ControlToDisplay>(message::Button{.button = 2, .pressed = true}),
         head(41) + bytes_of(uint16_t{2}) + "\x01"},
        {encode<ControlToDisplay>(message::SendKey{.key = {32, 28}}),
         head(42) + bytes_of(uint8_t{32}) + bytes_of(uint8_t{28}) + bytes_of(uint32_t{0})},
        {encode<ControlToDisplay>(message::PressPcKey{.key = {53, true, U'/'}}),
         head(43) + bytes_of(uint8_t{53}) + "\x01" + bytes_of(uint32_t{U'/'})},
        {encode<ControlToDisplay>(message::ToneLog{}), head(44)},
        {encode<ControlToDisplay>(message::Pointer{}), head(45)},
        {encode<ControlToDisplay>(message::ClientList{}), head(46)},
        {encode<ControlToDisplay>(
             message::WaitIdle{.quiet_ms = 50, .timeout_ms = 200, .program_expected = true}),
         head(47) + bytes_of(int32_t{50}) + bytes_of(int32_t{200}) + "\x01"},
        {encode<ControlToDisplay>(message::Quit{}), head(48)},
        {encode<DisplayToControl>(message::Reply{.ok = false, .text = "no program"}),
         head(60) + bytes_of(uint8_t{0}) + text_of("no program")},
        {encode<DisplayToControl>(message::PointerReply{.report = {-2, {7, 8}}}),
         head(61) + bytes_of(int32_t{-2}) + point(7, 8)},
    };
    for (const Case& c : cases) {
        // Byte 4 is the kind; going through uint8_t to int prints it as a number instead of a
        // character.
        EXPECT_EQ(c.packet, c.bytes) << "kind " << int(std::uint8_t(c.bytes[4]));
    }
}

// Every kind of the direction comes back as itself from its own number; a number means one
// kind in every direction.
template <typename... Kinds>
void every_kind_comes_back(Direction<Kinds...>, std::map<int, std::string>& kind_of_number) {
    using Way = Direction<Kinds...>;
    (
        [&] {
            const int number = Kinds::kind;
            const std::string name = typeid(Kinds).name();
            // emplace leaves an entry already there untouched and returns it, so a second type
            // with the same number is compared with the first type's name and fails. Goodbye goes
            // in two directions under 25, but its name is the same both times, so it passes.
            EXPECT_EQ(kind_of_number.emplace(number, name).first->second, name)
                << "kind number " << number << " taken twice";
            const auto back = decode<Way>(encode<Way>(Kinds{}));
            // Inside the lambda, a failed ASSERT returns from this kind's call only, and the fold
            // goes on to the remaining kinds. It also guards the dereference of back below.
            ASSERT_TRUE(back) << "kind " << number;
            EXPECT_TRUE(std::holds_alternative<Kinds>(*back)) << "kind " << number;
        }(),
        ...);
}

TEST(WireFormat, every_kind_has_a_number_of_its_own_and_comes_back_as_itself) {
    // One map is handed to all six calls, so a number used by different kinds in two directions is
    // caught as well. The Direction objects passed are there only to let the compiler deduce the
    // list of kinds.
    std::map<int, std::string> kind_of_number;
    every_kind_comes_back(ClientGreeting{}, kind_of_number);
    every_kind_comes_back(DisplayGreeting{}, kind_of_number);
    every_kind_comes_back(ProgramToDisplay{}, kind_of_number);
    every_kind_comes_back(DisplayToProgram{}, kind_of_number);
    every_kind_comes_back(ControlToDisplay{}, kind_of_number);
    every_kind_comes_back(DisplayToControl{}, kind_of_number);
    // Distinct numbers, not entries in the directions: 4 for greetings, 5 from 10 to 14, 6 from 20
    // to 25, 9 from 40 to 48, and 60 and 61. Goodbye counts once. A new kind must raise this
    // count.
    EXPECT_EQ(kind_of_number.size(), 26u);
}

// A message is sent only the way it goes: the wrong way does not compile.
template <typename Way, typename Kind>
constexpr bool sendable = requires(int socket, Kind kind) {
    // The requires expression turns an ill-formed call into false. That works only while
    // send_message rejects a wrong kind in its declaration; an error inside its body would stop
    // the build instead.
    send_message<Way>(socket, kind);
};
// The one case that must hold: without it, the negated checks below would also pass if no call to
// send_message compiled at all.
static_assert(sendable<ProgramToDisplay, message::Tone>);
static_assert(!sendable<ProgramToDisplay, message::Quit>, "a request on a program's connection");
static_assert(!sendable<ControlToDisplay, message::Tone>, "a tone on numerix-ctl's connection");
static_assert(!sendable<DisplayToProgram, message::Reply>, "a reply to a program");
static_assert(!sendable<DisplayToControl, message::Key>, "news to numerix-ctl");
static_assert(!sendable<ProgramToDisplay, message::HelloProgram>, "a hello after the greeting");

// Each packet is encoded properly for its own direction, so the kind's number is what the other
// direction has to refuse. This covers bytes arriving at run time, which the compile-time checks
// above cannot.
TEST(WireFormat, a_packet_of_another_directions_kind_does_not_decode) {
    EXPECT_FALSE(decode<ProgramToDisplay>(encode<ControlToDisplay>(message::Quit{})))
        << "a request from a program";
    EXPECT_FALSE(decode<ProgramToDisplay>(encode<ClientGreeting>(message::HelloProgram{})))
        << "a second hello";
    EXPECT_FALSE(decode<ControlToDisplay>(encode<ProgramToDisplay>(message::Tone{})))
        << "a tone from numerix-ctl";
    EXPECT_FALSE(decode<ClientGreeting>(encode<ControlToDisplay>(message::Move{})))
        << "a request before the hello";
    EXPECT_FALSE(decode<DisplayToProgram>(encode<DisplayToControl>(message::Reply{})))
        << "a reply to a program";
    EXPECT_FALSE(decode<DisplayToControl>(encode<DisplayToProgram>(message::Key{})))
        << "news to numerix-ctl";
    EXPECT_FALSE(decode<DisplayGreeting>(encode<DisplayToProgram>(message::Goodbye{})))
        << "a goodbye in place of the welcome";
}

TEST(WireFormat, what_is_not_one_whole_message_is_no_message) {
    // The intact packets that the broken ones are cut from. The tone is 17 bytes: 5 of head, 4 of
    // frequency and 8 of duration.
    const std::string tone =
        encode<ProgramToDisplay>(message::Tone{.frequency_hz = 70, .duration_ticks = 2});
    const std::string reply = encode<DisplayToControl>(message::Reply{.ok = true, .text = "abc"});
    struct Case {
        const char* what;
        std::string packet;
    };
    // In a reply, byte 5 is the boolean and the text's length starts at byte 6, so substr(6) keeps
    // the text whole behind a bad boolean. Dropping the last byte of "abc" leaves a length of 3
    // with two characters behind it. The overlong text really has all its characters, so its size
    // is the reason to refuse it, not missing bytes.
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
    // Each packet is of a kind of one of the two directions.
    for (const Case& c : cases) {
        // For the packets made from the tone this is the check that reaches the defect, since the
        // other direction has no such kind; for those made from the reply it is the next one.
        EXPECT_FALSE(decode<ProgramToDisplay>(c.packet)) << c.what;
        EXPECT_FALSE(decode<DisplayToControl>(c.packet)) << c.what;
    }
}

TEST(WireFormat, a_greeting_of_another_protocol_is_read_as_far_as_its_number) {
    // A later version may lay out the rest otherwise; its number still says which it is.
    const std::string later = "NMRX" + bytes_of(std::uint8_t{1}) +
                              bytes_of(std::uint16_t{protocol_version + 1}) + "anything at all";
    // Read as a hello of the current layout, "anyt" would be a text length of over a billion.
    // Decoding succeeds only if the rest is left unread once the number differs.
    const auto hello = decode<ClientGreeting>(later);
    // std::get below throws on another alternative, so the test has to stop here if the kind is
    // wrong.
    ASSERT_TRUE(hello && std::holds_alternative<message::HelloProgram>(*hello));
    EXPECT_EQ(std::get<message::HelloProgram>(*hello).protocol, protocol_version + 1);
    // The display's number comes first, the caller's own second.
    EXPECT_EQ(protocol_mismatch(3, 2),
              "numerix-display speaks protocol 3, this program 2: use the display of the same "
              "installation");
}

// A display of another protocol: it answers the first hello with a welcome of its own number,
// or refuses it with its own reason, and then hangs up.
class DisplayOfAnotherProtocol {
  public:
    // Listening begins before the thread does, so a client can connect as soon as the constructor
    // returns, even if accept has not been reached yet.
    DisplayOfAnotherProtocol(const std::filesystem::path& socket, DisplayGreeting::Message answer)
        : listener_(listen_for_clients(socket, reason_)), answer_(std::move(answer)) {
        if (listener_ >= 0) {
            thread_ = std::thread{[this] {
                // Serves a single connection and blocks until it comes. A test must therefore
                // connect once before the object goes, or the destructor's join keeps waiting.
                const int client = ::accept(listener_, nullptr, nullptr);
                if (client >= 0 && receive_message<ClientGreeting>(client)) {
                    send_message<DisplayGreeting>(client, answer_);
                }
                ::close(client);
            }};
        }
    }
    // Joins before closing the listener, so the thread never calls accept on a closed descriptor.
    // There is no thread to join when listening failed.
    ~DisplayOfAnotherProtocol() {
        if (thread_.joinable()) {
            thread_.join();
        }
        ::close(listener_);
    }
    // The thread holds this object's address and the object owns the descriptor, so it must be
    // neither copied nor moved.
    DisplayOfAnotherProtocol(const DisplayOfAnotherProtocol&) = delete;
    DisplayOfAnotherProtocol& operator=(const DisplayOfAnotherProtocol&) = delete;

  private:
    // Declared before listener_ because members are initialised in this order and
    // listen_for_clients is given this string. thread_ comes last and is started in the
    // constructor's body, when answer_ is ready.
    std::string reason_;
    int listener_;
    DisplayGreeting::Message answer_;
    std::thread thread_;
};

TEST(Versions, a_client_meeting_a_display_of_another_protocol_says_why_it_cannot_use_it) {
    const std::uint16_t later = protocol_version + 1;
    // Both clients must report exactly this text, whether they work it out from the welcome's
    // number or receive it in the refusal.
    const std::string mismatch = protocol_mismatch(later, protocol_version);
    struct Case {
        const char* what;
        DisplayGreeting::Message answer;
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
            // The inner scope ends this display before the path is used again. Closing a socket
            // leaves its file behind, hence the unlink before the next one listens there.
            const DisplayOfAnotherProtocol display{socket, c.answer};
            EXPECT_FALSE(ControlClient::connect(socket, reason)) << c.what;
            EXPECT_EQ(reason, mismatch) << c.what << ", numerix-ctl";
        }
        ::unlink(socket.c_str());
        // A second display, because the first answered its only connection.
        const DisplayOfAnotherProtocol display{socket, c.answer};
        ::setenv("NUMERIX_DISPLAY", socket.c_str(), 1);
        // Stands in for starting a display. Were its "not started" the reason reported, the
        // comparison with mismatch below would fail.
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
