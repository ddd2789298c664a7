/*
 * Drives a running display from outside over its socket: moves the pointer, presses buttons and
 * keys, waits for quiet, and fetches the pointer, the tone log and the list of clients. connect()
 * shakes hands and maps the page the display shares. After that, each command is one message sent
 * and one reply awaited in request(), which also turns failures into a reason in words. The free
 * functions at the end need no connection: they turn a page into rows of text or a PNG, and a
 * key's name into its scan code.
 */
#include "control_client.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <vector>

#include "frame.h"
#include "keyboard.h"
#include "platform/cp850.h"
#include "png_file.h"
#include "pointer_arrow.h"

namespace numerix {

// Returns nothing and fills in the reason on failure. The descriptor belongs to this function
// until the last line hands it to the ControlClient, whose destructor closes it; the failure path
// after the handshake has to close it itself.
std::optional<ControlClient> ControlClient::connect(const std::filesystem::path& socket,
                                                    std::string& reason) {
    const int fd = connect_to_display(socket);
    if (fd < 0) {
        reason = "no display answers at " + socket.string();
        return std::nullopt;
    }
    int page_fd = -1;
    std::optional<Message> welcome;
    if (send_message(fd, make_message(MessageKind::hello_control))) {
        welcome = receive_message(fd, &page_fd);
    }
    // A failed send, no answer, an answer of another kind and a failed mapping all end up as an
    // empty page, so the one test below covers the four.
    auto page = welcome && welcome->kind == MessageKind::welcome ? SharedPage::map(page_fd, false)
                                                                 : std::nullopt;
    if (!page) {
        reason = "the display at " + socket.string() + " did not hand over its page";
        ::close(fd);
        return std::nullopt;
    }
    return ControlClient{fd, std::move(*page)};
}

ControlClient::ControlClient(ControlClient&& other) noexcept
    : fd_(other.fd_), page_(std::move(other.page_)) {
    // Leaves the moved-from client without a descriptor; otherwise both destructors would close
    // the same number, and the second might hit a file opened since.
    other.fd_ = -1;
}

ControlClient::~ControlClient() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// Sends one message and waits for its reply. Returns the reply only when the display reports
// success; in other cases it returns nothing and says why in reason.
std::optional<Message> ControlClient::request(const Message& message, std::string& reason) {
    if (!send_message(fd_, message)) {
        reason = "the display went away";
        return std::nullopt;
    }
    // A display that hangs must not hang its caller: it answers at once, or after the
    // wait-idle timeout it was given.
    const auto patience =
        std::chrono::milliseconds{5000} +
        std::chrono::milliseconds{message.kind == MessageKind::wait_idle ? message.b : 0};
    // For wait_idle, message.b is the timeout in milliseconds, and the 5000 come on top: a timeout
    // of 30000 waits up to 35000, so the display's own timeout reply has time to arrive first.
    // Other requests get 5000.
    pollfd watched{fd_, POLLIN, 0};
    int ready = 0;
    // A signal may interrupt poll before anything has arrived; that is no answer and no failure,
    // so the wait starts again.
    do {
        ready = ::poll(&watched, 1, static_cast<int>(patience.count()));
    } while (ready < 0 && errno == EINTR);
    // Zero means that the time ran out. A closed connection also wakes poll, and then shows below
    // as a message that cannot be received.
    if (ready == 0) {
        reason = "the display did not answer within " + std::to_string(patience.count()) + " ms";
        return std::nullopt;
    }
    auto answer = receive_message(fd_);
    if (!answer || answer->kind != MessageKind::reply) {
        reason = "the display went away";
        return std::nullopt;
    }
    // In a reply, a is 1 for success; otherwise text holds the display's reason.
    if (answer->a != 1) {
        reason = answer->text;
        return std::nullopt;
    }
    return answer;
}

// For commands whose reply carries no data. The sense is turned round: an empty result is success,
// and a value is the reason for failure.
ControlError ControlClient::simple(const Message& message) {
    std::string reason;
    if (!request(message, reason)) {
        return reason;
    }
    return std::nullopt;
}

ControlError ControlClient::move(Point position) {
    return simple(make_message(MessageKind::move, position.x, position.y));
}

ControlError ControlClient::press(std::uint16_t button) {
    return simple(make_message(MessageKind::button, button, 1));
}

ControlError ControlClient::release(std::uint16_t button) {
    return simple(make_message(MessageKind::button, button, 0));
}

// The pointer must be in place before the button goes down. The first failure ends the sequence,
// so a failed move presses nothing.
ControlError ControlClient::click(Point position, std::uint16_t button) {
    if (auto error = move(position)) {
        return error;
    }
    if (auto error = press(button)) {
        return error;
    }
    return release(button);
}

ControlError ControlClient::key(PcKey key) {
    return simple(make_message(MessageKind::press_pc_key, key.scan, key.extended ? 1 : 0));
}

// Sends the keyboard flags and the scan code; the character of the KeyPress is not passed on.
ControlError ControlClient::key(KeyPress key) {
    return simple(make_message(MessageKind::send_key, key.flags, key.scan));
}

// The timeout has to stay the second number of the message, since request() reads it from there to
// decide how long to wait for the reply.
ControlError ControlClient::wait_idle(std::chrono::milliseconds quiet,
                                      std::chrono::milliseconds timeout, NoProgram no_program) {
    return simple(make_message(MessageKind::wait_idle, static_cast<std::int32_t>(quiet.count()),
                               static_cast<std::int32_t>(timeout.count()),
                               no_program == NoProgram::wait_for_one ? 1 : 0));
}

ControlError ControlClient::quit() {
    return simple(make_message(MessageKind::quit));
}

std::optional<PointerReport> ControlClient::pointer(std::string& reason) {
    auto answer = request(make_message(MessageKind::pointer), reason);
    if (!answer) {
        return std::nullopt;
    }
    // The data starts at b because a is already taken by the success mark.
    return PointerReport{answer->b, {answer->c, answer->d}};
}

std::optional<std::string> ControlClient::tone_log(std::string& reason) {
    auto answer = request(make_message(MessageKind::tone_log), reason);
    return answer ? std::optional{answer->text} : std::nullopt;
}

std::optional<std::string> ControlClient::client_list(std::string& reason) {
    auto answer = request(make_message(MessageKind::client_list), reason);
    return answer ? std::optional{answer->text} : std::nullopt;
}

std::vector<std::string> text_grid_rows(const PageMemory& page) {
    std::vector<std::string> rows;
    for (const auto& cells : page.text) {
        std::string cp850;
        for (const TextCell& cell : cells) {
            cp850 += static_cast<char>(cell.character);
        }
        std::string row = from_cp850(cp850);
        // Cuts trailing blanks and keeps leading ones, so columns stay in place. In a row of
        // blanks find_last_not_of gives npos, and npos + 1 wraps to 0, which erases the whole row.
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Tries the table of names, then kp with a digit, then a single letter or digit. Single letters
// match in either case, but names must be in lower case: "Q" is found and "Up" is not. An unknown
// name gives nothing.
std::optional<PcKey> key_from_name(std::string_view name) {
    struct Named {
        std::string_view name;
        PcKey key;
    };
    static constexpr Named named[] = {
        {"up", {scan_code::up, true}},
        {"down", {scan_code::down, true}},
        {"left", {scan_code::left, true}},
        {"right", {scan_code::right, true}},
        {"enter", {scan_code::enter, false}},
        {"kpenter", {scan_code::enter, true}},
        {"escape", {scan_code::escape, false}},
        {"backspace", {scan_code::backspace, false}},
        {"f1", {scan_code::f1, false}},
        {"kp+", {scan_code::keypad_plus, false}},
        {"kp-", {scan_code::keypad_minus, false}},
        {"kp*", {scan_code::keypad_multiply, false}},
        {"kp/", {scan_code::keypad_divide, true}},
        {"numlock", {scan_code::num_lock, false}},
        {"capslock", {scan_code::caps_lock, false}},
    };
    // Scan codes of the main block, in the order of the keyboard's rows.
    static constexpr std::string_view digit_row = "1234567890";  // 2..11
    static constexpr std::string_view letter_rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    // Code of the first letter in each row; the others follow on. For "d", at index 2 of the
    // second row, that gives 30 + 2 = 32.
    static constexpr std::uint8_t letter_row_start[] = {16, 30, 44};

    for (const Named& key : named) {
        if (key.name == name) {
            return key.key;
        }
    }
    if (name.size() == 3 && name.starts_with("kp") &&
        std::isdigit(static_cast<unsigned char>(name[2]))) {
        // "kp8" gives 72, the same code as "up", and only the extended flag, false here, tells the
        // two apart.
        return PcKey{scan_code::keypad_digits[name[2] - '0'], false};
    }
    if (name.size() == 1) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        if (const auto at = digit_row.find(c); at != std::string_view::npos) {
            // The codes follow the keyboard and not the digits' values: "1" is at index 0 and
            // gives 2, "0" is at index 9 and gives 11.
            return PcKey{static_cast<std::uint8_t>(2 + at), false};
        }
        for (std::size_t row = 0; row < 3; ++row) {
            if (const auto at = letter_rows[row].find(c); at != std::string_view::npos) {
                return PcKey{static_cast<std::uint8_t>(letter_row_start[row] + at), false};
            }
        }
    }
    return std::nullopt;
}

Status write_shot(const std::filesystem::path& file, const PageMemory& page,
                  const std::optional<PointerReport>& pointer) {
    Frame frame;
    // Without a pointer report, the frame is composed with a default one.
    compose_frame(frame, page, pointer.value_or(PointerReport{}));
    return write_indexed_png(file, page_width, page_height, frame.pixels);
}

}  // namespace numerix
