/*
 * Carries out control requests over a socket to the display, one request and one answer at a time.
 * After connecting, a greeting supplies the shared page, which is then read without further
 * messages. The public calls build a message and pass it through simple or text, or directly, to
 * request, which sends it, waits a limited time and sorts the answer. Failures come back as text
 * rather than exceptions: an empty ControlError means success, while an empty result elsewhere
 * comes with its reason filled in.
 */
#include "control_client.h"

#include <unistd.h>

#include "greeting.h"

namespace numerix {

std::optional<ControlClient> ControlClient::connect(const std::filesystem::path& socket,
                                                    std::string& reason) {
    const int fd = connect_to_display(socket);
    if (fd < 0) {
        reason = "no display answers at " + socket.string();
        return std::nullopt;
    }
    // No object owns the descriptor yet, so a failed greeting must close it here; on success the
    // ControlClient takes it over.
    auto greeted = greet(fd, message::HelloControl{}, false, socket, reason);
    if (!greeted) {
        ::close(fd);
        return std::nullopt;
    }
    return ControlClient{fd, std::move(greeted->page)};
}

ControlClient::ControlClient(ControlClient&& other) noexcept
    : fd_(other.fd_), page_(std::move(other.page_)) {
    // Marks the source as owning nothing, so that its destructor does not close the descriptor now
    // held here.
    other.fd_ = -1;
}

ControlClient::~ControlClient() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// Answer is the message type that counts as success. The template is defined here because its uses
// are all in this file.
template <typename Answer>
std::optional<Answer> ControlClient::request(const ControlToDisplay::Message& message,
                                             std::string& reason) {
    if (!send_message<ControlToDisplay>(fd_, message)) {
        // A display that closed as it should left its goodbye behind, still to be read.
        const bool closed = readable_within(fd_, std::chrono::milliseconds{0}) && [&] {
            const auto last = receive_message<DisplayToControl>(fd_);
            return last && std::holds_alternative<message::Goodbye>(*last);
        }();
        reason = closed ? "the display has closed" : "the display went away";
        return std::nullopt;
    }
    // A display that hangs must not hang its caller: it answers at once, or after the
    // wait-idle timeout it was given.
    const auto* wait = std::get_if<message::WaitIdle>(&message);
    // The default wait_idle timeout of 10000 ms gives 15000 ms, so the display can report its own
    // timeout before this wait runs out.
    const auto patience =
        std::chrono::milliseconds{5000} + std::chrono::milliseconds{wait ? wait->timeout_ms : 0};
    if (!readable_within(fd_, patience)) {
        reason = "the display did not answer within " + std::to_string(patience.count()) + " ms";
        return std::nullopt;
    }
    const auto answer = receive_message<DisplayToControl>(fd_);
    // Tested before the expected type, so that a refusal reaches the caller in the display's words
    // even when Answer is another type, such as PointerReply.
    if (const auto* reply = answer ? std::get_if<message::Reply>(&*answer) : nullptr;
        reply && !reply->ok) {
        reason = reply->text;
        return std::nullopt;
    }
    const auto* expected = answer ? std::get_if<Answer>(&*answer) : nullptr;
    if (!expected) {
        const bool closed = answer && std::holds_alternative<message::Goodbye>(*answer);
        reason = closed ? "the display has closed" : "the display went away";
        return std::nullopt;
    }
    // Copies the answer out, since the pointer refers into a local variable.
    return *expected;
}

// Drops the text of a successful reply; just the failure reason matters to these callers.
ControlError ControlClient::simple(const ControlToDisplay::Message& message) {
    std::string reason;
    if (!request<message::Reply>(message, reason)) {
        return reason;
    }
    return std::nullopt;
}

std::optional<std::string> ControlClient::text(const ControlToDisplay::Message& message,
                                               std::string& reason) {
    const auto reply = request<message::Reply>(message, reason);
    return reply ? std::optional{reply->text} : std::nullopt;
}

ControlError ControlClient::move(Point position) {
    return simple(message::Move{position});
}

ControlError ControlClient::press(std::uint16_t button) {
    return simple(message::Button{button, true});
}

ControlError ControlClient::release(std::uint16_t button) {
    return simple(message::Button{button, false});
}

// Stops at the first step that fails: without a successful press, no release is sent.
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
    return simple(message::PressPcKey{key});
}

ControlError ControlClient::key(KeyPress key) {
    return simple(message::SendKey{key});
}

ControlError ControlClient::wait_idle(std::chrono::milliseconds quiet,
                                      std::chrono::milliseconds timeout, NoProgram no_program) {
    // The timeout sent here is also what request reads to extend its own wait.
    return simple(message::WaitIdle{.quiet_ms = static_cast<std::int32_t>(quiet.count()),
                                    .timeout_ms = static_cast<std::int32_t>(timeout.count()),
                                    .program_expected = no_program == NoProgram::wait_for_one});
}

ControlError ControlClient::quit() {
    // Success needs a reply; a goodbye in its place is returned as the reason "the display has
    // closed".
    return simple(message::Quit{});
}

std::optional<PointerReport> ControlClient::pointer(std::string& reason) {
    // This answer has its own message type, so it calls request directly instead of going through
    // text.
    const auto reply = request<message::PointerReply>(message::Pointer{}, reason);
    return reply ? std::optional{reply->report} : std::nullopt;
}

std::optional<std::string> ControlClient::tone_log(std::string& reason) {
    return text(message::ToneLog{}, reason);
}

std::optional<std::string> ControlClient::client_list(std::string& reason) {
    return text(message::ClientList{}, reason);
}

}  // namespace numerix
