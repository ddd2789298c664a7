#pragma once
// The access key of the browser view: 128 random bits from the system's random source, written
// as 32 hexadecimal digits, which a browser must show in its address ("/?key=...") to be served.

#include <optional>
#include <string>
#include <string_view>

namespace numerix {

// A fresh key; empty with the reason when the system gives no random bits.
std::optional<std::string> make_access_key(std::string& reason);

// Whether `given` is `key`, in a time that does not depend on where they differ, so that the
// key cannot be guessed a digit at a time by timing the answers.
bool is_access_key(std::string_view given, std::string_view key);

// A request's target ("/socket?key=...&x=1") taken apart: the path and the value of `key`.
struct RequestTarget {
    std::string_view path;
    std::optional<std::string_view> key;
};
RequestTarget parse_target(std::string_view target);

// What the browser view makes of a request.
enum class Verdict {
    serve_page,   // 200 with the page
    open_socket,  // the page's WebSocket
    forbidden,    // 403: without the key, or a WebSocket opened by another site's page
    not_found,    // 404: the key is right but nothing else is served
    not_allowed,  // 405: only GET is answered
};

struct RequestFacts {
    std::string_view method;
    std::string_view target;
    bool upgrade = false;  // asks for a WebSocket
    std::string_view host;
    std::string_view origin;  // empty when the request has none
};

// Refuses first whatever lacks the key, so that nothing tells a stranger what is served.
Verdict judge_request(const RequestFacts& request, std::string_view key);

}  // namespace numerix
