#pragma once
// The conversation between numerix-display and its clients over a Unix socket of packets
// (SOCK_SEQPACKET, so each message arrives whole). Programs and numerix-ctl connect alike and
// say who they are in their first message; the display answers with the page's memfd.
//
// Programs say hide/show pointer and tone, which need no answer. The display tells the
// foreground program, unasked, of every button change, move and key press (numbered, in `d`),
// so mouse status is answered in the program itself: an idle program waits on its socket and
// the display does not wake at all. Only while numerix-ctl waits for the foreground program to
// be idle does the display ask it (`quiet_query`, every 20 ms); the program answers (`quiet`)
// from mouse status, when it waits there with nothing new.
//
// Control connections (numerix-ctl): every request is answered with `reply`, whose `a` is 1 on
// success and whose text is the output or the reason for a failure.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "page.h"

namespace numerix {

// The page in shared memory: created by the display (a memfd), mapped by every client.
class SharedPage {
  public:
    // A fresh page, all colour 0 and no text; empty with the reason when memory is refused.
    static std::optional<SharedPage> create(std::string& reason);
    // Maps the page behind `fd` (taking the descriptor over); read-only unless `writable`.
    static std::optional<SharedPage> map(int fd, bool writable);

    SharedPage(SharedPage&& other) noexcept;
    SharedPage& operator=(SharedPage&&) = delete;
    SharedPage(const SharedPage&) = delete;
    ~SharedPage();

    PageMemory& page() { return *page_; }
    const PageMemory& page() const { return *page_; }
    int fd() const { return fd_; }

  private:
    SharedPage(int fd, PageMemory* page) : fd_(fd), page_(page) {}

    int fd_ = -1;
    PageMemory* page_ = nullptr;
};

// A key of the PC keyboard as a view or numerix-ctl reports it, before the display's keyboard
// adds its flags: the scan code, and whether it is an extended (grey) key.
struct PcKey {
    std::uint8_t scan = 0;
    bool extended = false;

    constexpr bool operator==(const PcKey&) const = default;
};

enum class MessageKind : std::uint8_t {
    hello_program,  // text: the program's name
    hello_control,
    welcome,  // carries the page's memfd; a: buttons, b: x, c: y of the pointer

    hide_pointer,
    show_pointer,
    tone,  // a: frequency in Hz, number: duration in clock ticks
    // The answer to quiet_query d, from mouse status with nothing new: a: for how many
    // milliseconds it has been so, b: the number of the last news taken in, c: the page's
    // generation.
    quiet,

    // News for the foreground program; d numbers them.
    // The whole state, on becoming the foreground program again: a: buttons, b: x, c: y.
    mouse_state,
    button_change,  // a: buttons after the change, b: x, c: y where it happened
    pointer_move,   // b: x, c: y
    key,            // a: flags, b: scan code
    quiet_query,    // not news: a: the query's number

    // Control requests.
    move,          // a: x, b: y
    button,        // a: button bit, b: 1 pressed, 0 released
    send_key,      // a: flags, b: scan code; the flags as given
    press_pc_key,  // a: scan code, b: 1 for an extended key; flags from the display's keyboard
    tone_log,      // reply text: one "<hz> Hz <ticks> ticks" line per tone
    pointer,       // reply a: 1, b: counter, c: x, d: y
    client_list,   // reply text: one "<pid> <name>[ foreground]" line per program
    // a: quiet milliseconds, b: timeout milliseconds, c: 1 to wait for a program to connect
    // when none is (else the request fails at once)
    wait_idle,
    quit,
    reply,
};

struct Message {
    MessageKind kind{};
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
    std::int32_t d = 0;
    double number = 0;
    std::string text;
};

inline Message make_message(MessageKind kind, std::int32_t a = 0, std::int32_t b = 0,
                            std::int32_t c = 0, std::int32_t d = 0) {
    Message message;
    message.kind = kind;
    message.a = a;
    message.b = b;
    message.c = c;
    message.d = d;
    return message;
}

// Where the display listens: $NUMERIX_DISPLAY, else $XDG_RUNTIME_DIR/numerix/display, else
// /tmp/numerix-<uid>/display.
std::filesystem::path display_socket_path();

// Creates the socket's folder (mode 0700) when it is missing. Empty on success, else the reason.
std::string prepare_socket_folder(const std::filesystem::path& socket);

// A connected socket to the display, or -1 when nothing answers there or what answers is run by
// another user.
int connect_to_display(const std::filesystem::path& socket);

// A socket listening at `socket` (which must not exist), or -1 with the reason.
int listen_for_clients(const std::filesystem::path& socket, std::string& reason);

// Sends one message, with a descriptor attached when `fd` >= 0. False when the peer is gone.
bool send_message(int socket, const Message& message, int fd = -1);

// The same, but with `dont_wait` a full socket is reported instead of waited on.
enum class SendOutcome { sent, full, gone };
SendOutcome send_message_now(int socket, const Message& message, int fd, bool dont_wait);

// Receives one message, waiting for it. Empty when the peer is gone or sent something that is
// not a message. A descriptor that came with it lands in `*fd` when asked (else it is closed).
std::optional<Message> receive_message(int socket, int* fd = nullptr);

// Messages carry at most this much text; longer text is cut.
constexpr std::size_t max_message_text = 60000;

}  // namespace numerix
