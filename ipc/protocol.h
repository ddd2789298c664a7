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
#include <tuple>
#include <variant>

#include "device/device.h"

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

enum class MessageKind : std::uint8_t {
    hello_program = 1,
    hello_control = 2,
    welcome = 3,
    refused = 4,
    hide_pointer = 10,
    show_pointer = 11,
    tone = 12,
    quiet = 13,
    drawn = 14,
    pointer_state = 20,
    button_change = 21,
    pointer_move = 22,
    key = 23,
    quiet_query = 24,
    goodbye = 25,
    move = 40,
    button = 41,
    send_key = 42,
    press_pc_key = 43,
    tone_log = 44,
    pointer = 45,
    client_list = 46,
    wait_idle = 47,
    quit = 48,
    reply = 60,
    pointer_reply = 61,
};

// One struct per kind; `fields` lists the fields in their order on the wire.
namespace message {

struct HelloProgram {
    static constexpr MessageKind kind = MessageKind::hello_program;
    std::uint16_t protocol = protocol_version;
    std::string name{};
    static auto fields(auto& m) { return std::tie(m.protocol, m.name); }
};

struct HelloControl {
    static constexpr MessageKind kind = MessageKind::hello_control;
    std::uint16_t protocol = protocol_version;
    static auto fields(auto& m) { return std::tie(m.protocol); }
};

struct Welcome {
    static constexpr MessageKind kind = MessageKind::welcome;
    std::uint16_t protocol = protocol_version;
    MouseState pointer{};
    static auto fields(auto& m) { return std::tie(m.protocol, m.pointer); }
};

struct Refused {
    static constexpr MessageKind kind = MessageKind::refused;
    std::string reason{};
    static auto fields(auto& m) { return std::tie(m.reason); }
};

struct HidePointer {
    static constexpr MessageKind kind = MessageKind::hide_pointer;
    static auto fields(auto&) { return std::tie(); }
};

struct ShowPointer {
    static constexpr MessageKind kind = MessageKind::show_pointer;
    static auto fields(auto&) { return std::tie(); }
};

struct Tone {
    static constexpr MessageKind kind = MessageKind::tone;
    std::int32_t frequency_hz = 0;
    double duration_ticks = 0;
    static auto fields(auto& m) { return std::tie(m.frequency_hz, m.duration_ticks); }
};

struct Quiet {
    static constexpr MessageKind kind = MessageKind::quiet;
    std::int32_t quiet_ms = 0;
    std::uint32_t news_taken = 0;
    std::uint32_t generation = 0;
    std::uint32_t query = 0;
    static auto fields(auto& m) {
        return std::tie(m.quiet_ms, m.news_taken, m.generation, m.query);
    }
};

struct Drawn {
    static constexpr MessageKind kind = MessageKind::drawn;
    static auto fields(auto&) { return std::tie(); }
};

struct PointerState {
    static constexpr MessageKind kind = MessageKind::pointer_state;
    std::uint32_t news = 0;
    MouseState pointer{};
    static auto fields(auto& m) { return std::tie(m.news, m.pointer); }
};

struct ButtonChange {
    static constexpr MessageKind kind = MessageKind::button_change;
    std::uint32_t news = 0;
    MouseState pointer{};
    static auto fields(auto& m) { return std::tie(m.news, m.pointer); }
};

struct PointerMove {
    static constexpr MessageKind kind = MessageKind::pointer_move;
    std::uint32_t news = 0;
    Point position{};
    static auto fields(auto& m) { return std::tie(m.news, m.position); }
};

struct Key {
    static constexpr MessageKind kind = MessageKind::key;
    std::uint32_t news = 0;
    KeyPress key{};
    static auto fields(auto& m) { return std::tie(m.news, m.key); }
};

struct QuietQuery {
    static constexpr MessageKind kind = MessageKind::quiet_query;
    std::uint32_t query = 0;
    static auto fields(auto& m) { return std::tie(m.query); }
};

struct Goodbye {
    static constexpr MessageKind kind = MessageKind::goodbye;
    static auto fields(auto&) { return std::tie(); }
};

struct Move {
    static constexpr MessageKind kind = MessageKind::move;
    Point position{};
    static auto fields(auto& m) { return std::tie(m.position); }
};

struct Button {
    static constexpr MessageKind kind = MessageKind::button;
    std::uint16_t button = 0;
    bool pressed = false;
    static auto fields(auto& m) { return std::tie(m.button, m.pressed); }
};

struct SendKey {
    static constexpr MessageKind kind = MessageKind::send_key;
    KeyPress key{};
    static auto fields(auto& m) { return std::tie(m.key); }
};

struct PressPcKey {
    static constexpr MessageKind kind = MessageKind::press_pc_key;
    PcKey key{};
    static auto fields(auto& m) { return std::tie(m.key); }
};

struct ToneLog {
    static constexpr MessageKind kind = MessageKind::tone_log;
    static auto fields(auto&) { return std::tie(); }
};

struct Pointer {
    static constexpr MessageKind kind = MessageKind::pointer;
    static auto fields(auto&) { return std::tie(); }
};

struct ClientList {
    static constexpr MessageKind kind = MessageKind::client_list;
    static auto fields(auto&) { return std::tie(); }
};

struct WaitIdle {
    static constexpr MessageKind kind = MessageKind::wait_idle;
    std::int32_t quiet_ms = 0;
    std::int32_t timeout_ms = 0;
    bool program_expected = false;
    static auto fields(auto& m) { return std::tie(m.quiet_ms, m.timeout_ms, m.program_expected); }
};

struct Quit {
    static constexpr MessageKind kind = MessageKind::quit;
    static auto fields(auto&) { return std::tie(); }
};

struct Reply {
    static constexpr MessageKind kind = MessageKind::reply;
    bool ok = false;
    std::string text{};
    static auto fields(auto& m) { return std::tie(m.ok, m.text); }
};

struct PointerReply {
    static constexpr MessageKind kind = MessageKind::pointer_reply;
    PointerReport report{};
    static auto fields(auto& m) { return std::tie(m.report); }
};

}  // namespace message

using Message =
    std::variant<message::HelloProgram, message::HelloControl, message::Welcome, message::Refused,
                 message::HidePointer, message::ShowPointer, message::Tone, message::Quiet,
                 message::Drawn, message::PointerState, message::ButtonChange, message::PointerMove,
                 message::Key, message::QuietQuery, message::Goodbye, message::Move,
                 message::Button, message::SendKey, message::PressPcKey, message::ToneLog,
                 message::Pointer, message::ClientList, message::WaitIdle, message::Quit,
                 message::Reply, message::PointerReply>;

// Handles each kind of a message with its own case: std::visit(Overloaded{...}, message).
template <typename... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};
template <typename... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

// The packet of a message, and back: empty when the bytes are not one whole message.
std::string encode(const Message& message);
std::optional<Message> decode(std::string_view packet);

// Why a display and a client of two protocol numbers cannot talk, in words that say what to do.
std::string protocol_mismatch(std::uint16_t display_speaks, std::uint16_t client_speaks);

// Sends one message, with a descriptor attached when `fd` >= 0, waiting for room. False when the
// peer is gone.
bool send_message(int socket, const Message& message, int fd = -1);

// Sends one encoded message; with `dont_wait` a full socket is reported instead of waited on.
enum class SendOutcome { sent, full, gone };
SendOutcome send_packet(int socket, std::string_view packet, int fd, bool dont_wait);

// Receives one message, waiting for it. Empty when the peer is gone or sent something that is
// not a message. A descriptor that came with it lands in `*fd` when asked (else it is closed).
std::optional<Message> receive_message(int socket, int* fd = nullptr);

}  // namespace numerix
