/*
 * Makes the browser view's key and decides what a request gets. judge_request() splits the target
 * with parse_target(), has is_access_key() compare the key, and only then looks at method, path
 * and upgrade. Nothing is kept between calls, and the parsed parts are views into the caller's
 * text, which must outlive them.
 */
#include "access_key.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace numerix {

std::optional<std::string> make_access_key(std::string& reason) {
    std::uint8_t bits[16];
    std::size_t filled = 0;
    // One call may give fewer bytes than asked or be interrupted, so each round resumes after
    // those already filled.
    while (filled < sizeof bits) {
        const ssize_t got = ::getrandom(bits + filled, sizeof bits - filled, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            reason = std::string{"the system gives no random bits: "} + std::strerror(errno);
            return std::nullopt;
        }
        filled += static_cast<std::size_t>(got);
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string key;
    for (const std::uint8_t byte : bits) {
        // High digit first: 0xA7 becomes "a7".
        key += hex[byte >> 4];
        key += hex[byte & 0x0F];
    }
    return key;
}

bool is_access_key(std::string_view given, std::string_view key) {
    // The key's length is no secret; its digits are.
    if (given.size() != key.size()) {
        return false;
    }
    // Gathers the differing bits of every position instead of stopping at the first; volatile
    // keeps the compiler from cutting the loop short.
    volatile std::uint8_t difference = 0;
    for (std::size_t i = 0; i < key.size(); ++i) {
        difference = static_cast<std::uint8_t>(difference | (given[i] ^ key[i]));
    }
    // An empty key matches nothing, not even an empty `given`.
    return difference == 0 && !key.empty();
}

RequestTarget parse_target(std::string_view target) {
    RequestTarget parsed;
    const auto question = target.find('?');
    parsed.path = target.substr(0, question);
    if (question == std::string_view::npos) {
        return parsed;
    }
    std::string_view query = target.substr(question + 1);
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // The first key wins: "key=a&key=b" gives "a". The value is taken as written, without
        // percent-decoding.
        if (pair.starts_with("key=") && !parsed.key) {
            parsed.key = pair.substr(4);
        }
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    }
    return parsed;
}

Verdict judge_request(const RequestFacts& request, std::string_view key) {
    const RequestTarget target = parse_target(request.target);
    if (!target.key || !is_access_key(*target.key, key)) {
        return Verdict::forbidden;
    }
    if (request.method != "GET") {
        return Verdict::not_allowed;
    }
    if (target.path == "/" && !request.upgrade) {
        return Verdict::serve_page;
    }
    if (target.path == "/socket" && request.upgrade) {
        // A page of another site may hold the key (from a link, say): only our own page may
        // open the socket. Browsers always say which page asks.
        const bool own_page = !request.host.empty() && request.origin.starts_with("http://") &&
                              request.origin.substr(7) == request.host;
        // A request without an origin fails the prefix test and is refused too.
        return own_page ? Verdict::open_socket : Verdict::forbidden;
    }
    return Verdict::not_found;
}

}  // namespace numerix
