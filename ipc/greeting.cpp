/*
 * Opens a client's connection to the display: it sends the hello, waits a bounded time for one
 * answer, and turns that answer into a mapped page and pointer position, or into a reason in
 * words. A failure at any step ends the greeting with no retry, and the socket stays open for the
 * caller to deal with.
 */
#include "greeting.h"

#include <unistd.h>

#include <chrono>

namespace numerix {

namespace {

constexpr std::chrono::milliseconds welcome_limit{5000};

}  // namespace

std::optional<Greeted> greet(int fd, const ClientGreeting::Message& hello, bool writable,
                             const std::filesystem::path& socket, std::string& reason) {
    if (!send_message<ClientGreeting>(fd, hello)) {
        reason = "the display at " + socket.string() + " hung up";
        return std::nullopt;
    }
    // A display that hangs must not hang its clients.
    if (!readable_within(fd, welcome_limit)) {
        reason = "the display at " + socket.string() + " did not answer within " +
                 std::to_string(welcome_limit.count() / 1000) + " s";
        return std::nullopt;
    }
    int page_fd = -1;
    const auto answer = receive_message<DisplayGreeting>(fd, &page_fd);
    const auto* welcome = answer ? std::get_if<message::Welcome>(&*answer) : nullptr;
    if (welcome && welcome->protocol == protocol_version) {
        if (auto page = SharedPage::map(page_fd, writable)) {  // the page's descriptor taken over
            return Greeted{std::move(*page), welcome->pointer};
        }
        reason = "the display at " + socket.string() + " handed over no page";
        return std::nullopt;
    }
    // receive_message hands over a descriptor even with a packet that does not decode, so one that
    // came without a usable welcome is closed here.
    if (page_fd >= 0) {
        ::close(page_fd);
    }
    if (const auto* refused = answer ? std::get_if<message::Refused>(&*answer) : nullptr) {
        reason = refused->reason;
    } else if (welcome) {
        // Decoding stopped at the protocol number, so nothing else in this welcome may be used.
        reason = protocol_mismatch(welcome->protocol, protocol_version);
    } else {
        reason = "the display at " + socket.string() + " did not welcome this program";
    }
    return std::nullopt;
}

}  // namespace numerix
