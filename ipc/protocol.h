#pragma once
// The conversation between numerix-display and its clients over a Unix socket of packets
// (SOCK_SEQPACKET, so each message arrives whole). Programs and numerix-ctl connect alike and
// say who they are in their first message; the display answers with the page's memfd.
//
// Programs say hide/show pointer and tone, which need no answer. A program draws straight into
// the shared page and says `drawn` before it next waits, so the display looks at the page only
// then (or when the program ends). The display tells the
// foreground program, unasked, of every button change, move and key press (each numbered, in
// `news`), so mouse status is answered in the program itself: an idle program waits on its
// socket and the display does not wake at all. Only while numerix-ctl waits for the foreground
// program to be idle does the display ask it (`quiet_query`, every 20 ms); the program answers
// (`quiet`) from mouse status, when it waits there with nothing new. The program's own timed
// work, done when it falls due with nothing new (jeu's clock redrawn), does not end a quiet
// spell: a program waiting on its clock waits for input.
//
// Control connections (numerix-ctl) send requests; each is answered with `reply` (its text the
// output, or the reason for a failure), `pointer` with `pointer_reply`.
//
// Packets. A packet is one message: the magic "NMRX", the kind's number (one byte), then the
// message's fields in order, in the machine's own byte order (both ends share one machine):
// numbers at their width, booleans as one byte 0 or 1, a character as its 32-bit code point
// (0 for none), text as a 32-bit length and its bytes,
// a point as x then y. Nothing may follow the last field. The welcome carries the page's memfd
// as an attached descriptor. A packet that does not read so ends the connection.
//
// Directions. Each message travels one way: a program's connection carries program -> display
// and display -> program kinds, numerix-ctl's control -> display and display -> control, and
// every connection opens with the greeting (a hello, then the welcome or refused) before the
// display knows which of the two it is. goodbye goes to both kinds of client. A kind that
// arrives the wrong way is not a message, and ends the connection like any other.
//
// Versions. The hellos and the welcome carry the protocol number first; a display refuses a
// client of another number with `refused` and a reason, and a client refuses a welcome of
// another number. So that any two versions can tell each other why they cannot talk, these
// never change: the magic, the numbers of the four greeting kinds (1 to 4), the protocol
// number as the first field of the hellos and the welcome, and the reason of `refused`. Every
// other change to this file raises protocol_version.
//
//   kind                  from       fields
//   1  hello_program      program    protocol, name
//   2  hello_control      ctl        protocol
//   3  welcome            display    protocol, pointer (buttons, position); the page's memfd
//   4  refused            display    reason
//   10 hide_pointer       program    -
//   11 show_pointer       program    -
//   12 tone               program    frequency_hz, duration_ticks
//   13 quiet              program    quiet_ms, news_taken, generation, query: mouse status has
//                                    found nothing new for quiet_ms, having taken in news up to
//                                    news_taken, the page at generation, asked by query
//   14 drawn              program    -: the page has changed since the program last said so
//   20 pointer_state      display    news, pointer: the whole state, to a program that becomes
//                                    the foreground one again
//   21 button_change      display    news, pointer: buttons after the change, where it happened
//   22 pointer_move       display    news, position
//   23 key                display    news, key (flags, scan code, character)
//   24 quiet_query        display    query: not news; answered with quiet when idle
//   25 goodbye            display    -: to every client, when the display closes as it should
//                                    (its window closed, numerix-ctl quit, a signal to end);
//                                    a connection that ends without it means the display died
//   40 move               ctl        position
//   41 button             ctl        button (1 left, 2 right), pressed
//   42 send_key           ctl        key (flags as given, scan code, character)
//   43 press_pc_key       ctl        key (scan code, extended, character): flags from the
//                                    display's keyboard
//   44 tone_log           ctl        -: reply text one "<hz> Hz <ticks> ticks" line per tone
//   45 pointer            ctl        -: answered with pointer_reply
//   46 client_list        ctl        -: reply text one "<pid> <name>[ foreground]" line each
//   47 wait_idle          ctl        quiet_ms, timeout_ms, program_expected: with no program
//                                    connected, fails at once unless program_expected
//   48 quit               ctl        -
//   60 reply              display    ok, text
//   61 pointer_reply      display    counter, position

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "device/device.h"
#include "platform/overloaded.h"

namespace numerix {

constexpr std::uint16_t protocol_version = 4;

// Messages carry at most this much text; longer text is cut.
constexpr std::size_t max_message_text = 60000;

// A key of the PC keyboard as a view or numerix-ctl reports it, before the display's keyboard
// adds its flags: the scan code, whether it is an extended (grey) key, and the character it
// typed on the user's layout (0 for none).
struct PcKey {
    std::uint8_t scan = 0;
    bool extended = false;
    char32_t character = 0;

    constexpr bool operator==(const PcKey&) const = default;
};

// The pointer as the display holds it: the driver's counter (visible only at 0) and where it is.
struct PointerReport {
    int counter = -1;
    Point position{};
    bool visible() const { return counter >= 0; }
    // Where a view draws the pointer: its position while it is visible.
    std::optional<Point> shown_at() const {
        return visible() ? std::optional{position} : std::nullopt;
    }
    bool operator==(const PointerReport&) const = default;
};

// The messages, one struct a kind: its number, then its fields in their order on the wire.
// A field is one line here; the codec reads the fields from the struct itself (a value with
// parts, such as a Point, is laid out as its own fields in order).
namespace message {

// The greetings, the same in every version.
struct HelloProgram {
    static constexpr std::uint8_t kind = 1;
    std::uint16_t protocol = protocol_version;
    std::string name{};
};
struct HelloControl {
    static constexpr std::uint8_t kind = 2;
    std::uint16_t protocol = protocol_version;
};
struct Welcome {
    static constexpr std::uint8_t kind = 3;
    std::uint16_t protocol = protocol_version;
    MouseState pointer{};
};
struct Refused {
    static constexpr std::uint8_t kind = 4;
    std::string reason{};
};

// What a program says.
struct HidePointer {
    static constexpr std::uint8_t kind = 10;
};
struct ShowPointer {
    static constexpr std::uint8_t kind = 11;
};
struct Tone {
    static constexpr std::uint8_t kind = 12;
    std::int32_t frequency_hz = 0;
    double duration_ticks = 0;
};
struct Quiet {
    static constexpr std::uint8_t kind = 13;
    std::int32_t quiet_ms = 0;
    std::uint32_t news_taken = 0;
    std::uint32_t generation = 0;
    std::uint32_t query = 0;
};
struct Drawn {
    static constexpr std::uint8_t kind = 14;
};

// What the display tells a program, and (goodbye) every client.
struct PointerState {
    static constexpr std::uint8_t kind = 20;
    std::uint32_t news = 0;
    MouseState pointer{};
};
struct ButtonChange {
    static constexpr std::uint8_t kind = 21;
    std::uint32_t news = 0;
    MouseState pointer{};
};
struct PointerMove {
    static constexpr std::uint8_t kind = 22;
    std::uint32_t news = 0;
    Point position{};
};
struct Key {
    static constexpr std::uint8_t kind = 23;
    std::uint32_t news = 0;
    KeyPress key{};
};
struct QuietQuery {
    static constexpr std::uint8_t kind = 24;
    std::uint32_t query = 0;
};
struct Goodbye {
    static constexpr std::uint8_t kind = 25;
};

// What numerix-ctl asks.
struct Move {
    static constexpr std::uint8_t kind = 40;
    Point position{};
};
struct Button {
    static constexpr std::uint8_t kind = 41;
    std::uint16_t button = 0;
    bool pressed = false;
};
struct SendKey {
    static constexpr std::uint8_t kind = 42;
    KeyPress key{};
};
struct PressPcKey {
    static constexpr std::uint8_t kind = 43;
    PcKey key{};
};
struct ToneLog {
    static constexpr std::uint8_t kind = 44;
};
struct Pointer {
    static constexpr std::uint8_t kind = 45;
};
struct ClientList {
    static constexpr std::uint8_t kind = 46;
};
struct WaitIdle {
    static constexpr std::uint8_t kind = 47;
    std::int32_t quiet_ms = 0;
    std::int32_t timeout_ms = 0;
    bool program_expected = false;
};
struct Quit {
    static constexpr std::uint8_t kind = 48;
};

// What the display answers numerix-ctl.
struct Reply {
    static constexpr std::uint8_t kind = 60;
    bool ok = false;
    std::string text{};
};
struct PointerReply {
    static constexpr std::uint8_t kind = 61;
    PointerReport report{};
};

}  // namespace message

// The messages that may travel one way: a direction's packets are encoded and decoded only as
// its own kinds, so a message sent the wrong way does not compile, and a packet of another
// direction's kind does not decode. A kind is added with its struct above and its name in its
// direction's list; protocol.cpp makes the codec of each direction listed here.
template <typename... Kinds>
struct Direction {
    using Message = std::variant<Kinds...>;
};

// Every connection opens with a greeting, before the display knows which kind of client it is:
// a hello, answered with the welcome or a refusal. Then it is a program's or numerix-ctl's.
using ClientGreeting = Direction<message::HelloProgram, message::HelloControl>;
using DisplayGreeting = Direction<message::Welcome, message::Refused>;
using ProgramToDisplay = Direction<message::HidePointer, message::ShowPointer, message::Tone,
                                   message::Quiet, message::Drawn>;
using DisplayToProgram =
    Direction<message::PointerState, message::ButtonChange, message::PointerMove, message::Key,
              message::QuietQuery, message::Goodbye>;
using ControlToDisplay = Direction<message::Move, message::Button, message::SendKey,
                                   message::PressPcKey, message::ToneLog, message::Pointer,
                                   message::ClientList, message::WaitIdle, message::Quit>;
using DisplayToControl = Direction<message::Reply, message::PointerReply, message::Goodbye>;

// The packet of a message, and back: empty when the bytes are not one whole message of the
// direction.
template <typename Way>
std::string encode(const typename Way::Message& message);
template <typename Way>
std::optional<typename Way::Message> decode(std::string_view packet);

// Why a display and a client of two protocol numbers cannot talk, in words that say what to do.
std::string protocol_mismatch(std::uint16_t display_speaks, std::uint16_t client_speaks);

// Sends one message, with a descriptor attached when `fd` >= 0, waiting for room. False when the
// peer is gone.
template <typename Way>
bool send_message(int socket, const typename Way::Message& message, int fd = -1);

// Sends one encoded message; with `dont_wait` a full socket is reported instead of waited on.
enum class SendOutcome { sent, full, gone };
SendOutcome send_packet(int socket, std::string_view packet, int fd, bool dont_wait);

// Receives one packet, waiting for it. Empty when the peer is gone or sent something longer
// than any message. A descriptor that came with it lands in `*fd` when asked (else it is
// closed).
std::optional<std::string> receive_packet(int socket, int* fd = nullptr);
// Receives one message of the direction, waiting for it. Empty when the peer is gone or sent
// something that is not one.
template <typename Way>
std::optional<typename Way::Message> receive_message(int socket, int* fd = nullptr) {
    const auto packet = receive_packet(socket, fd);
    return packet ? decode<Way>(*packet) : std::nullopt;
}

}  // namespace numerix
