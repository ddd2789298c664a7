#pragma once
// The start of every connection to the display, for both kinds of client: the hello, then the
// welcome with the page, or the display's refusal.

#include <filesystem>
#include <optional>
#include <string>

#include "protocol.h"
#include "socket.h"

namespace numerix {

struct Greeted {
    SharedPage page;
    MouseState pointer;
};

// Says `hello` on `fd`, connected to the display at `socket`, and takes the display's answer:
// its page (writable or not) and where the pointer is; or empty, with the reason in words a
// person can act on (the display's own when it refused, as when it speaks another protocol).
std::optional<Greeted> greet(int fd, const ClientGreeting::Message& hello, bool writable,
                             const std::filesystem::path& socket, std::string& reason);

}  // namespace numerix
