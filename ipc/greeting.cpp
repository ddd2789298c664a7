#include "greeting.h"

#include <unistd.h>

namespace numerix {

std::optional<Greeted> greet(int fd, const Message& hello, bool writable,
                             const std::filesystem::path& socket, std::string& reason) {
    int page_fd = -1;
    const auto answer = send_message(fd, hello) ? receive_message(fd, &page_fd) : std::nullopt;
    const auto* welcome = answer ? std::get_if<message::Welcome>(&*answer) : nullptr;
    if (welcome && welcome->protocol == protocol_version) {
        if (auto page = SharedPage::map(page_fd, writable)) {  // the page's descriptor taken over
            return Greeted{std::move(*page), welcome->pointer};
        }
        reason = "the display at " + socket.string() + " handed over no page";
        return std::nullopt;
    }
    if (page_fd >= 0) {
        ::close(page_fd);
    }
    if (const auto* refused = answer ? std::get_if<message::Refused>(&*answer) : nullptr) {
        reason = refused->reason;
    } else if (welcome) {
        reason = protocol_mismatch(welcome->protocol, protocol_version);
    } else {
        reason = "the display at " + socket.string() + " did not welcome this program";
    }
    return std::nullopt;
}

}  // namespace numerix
