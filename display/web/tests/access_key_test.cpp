/*
 * Checks the keys that open the display to a browser, the verdict on each kind of request, and the
 * reading of the address to listen at. The verdicts and addresses are tables of cases run through
 * one loop, so a new rule needs only a new row. No server is started: the functions are called
 * directly with made-up requests.
 */
#include <gtest/gtest.h>

#include "display/web/access_key.h"
#include "display/web/web_server.h"

namespace numerix {
namespace {

TEST(AccessKey, is_128_fresh_bits_in_hexadecimal) {
    std::string reason;
    const auto first = make_access_key(reason);
    const auto second = make_access_key(reason);
    // Stops the test here on failure, since both keys are dereferenced below; the reason says why
    // none was made.
    ASSERT_TRUE(first && second) << reason;
    // Each hexadecimal digit holds 4 bits, so 128 bits take 32 digits.
    EXPECT_EQ(first->size(), 32u);
    EXPECT_EQ(first->find_first_not_of("0123456789abcdef"), std::string::npos) << *first;
    EXPECT_NE(*first, *second);
}

TEST(AccessKey, matches_only_itself) {
    const std::string key = "0123456789abcdef0123456789abcdef";
    EXPECT_TRUE(is_access_key(key, key));
    // The wrong keys differ in the last character, the first one, the case of the letters and the
    // length either way, so a comparison that stops early, folds case or accepts a prefix fails
    // here.
    EXPECT_FALSE(is_access_key("0123456789abcdef0123456789abcdee", key));
    EXPECT_FALSE(is_access_key("1123456789abcdef0123456789abcdef", key));
    EXPECT_FALSE(is_access_key("0123456789ABCDEF0123456789ABCDEF", key));
    EXPECT_FALSE(is_access_key("0123456789abcdef", key));
    EXPECT_FALSE(is_access_key(key + "0", key));
    EXPECT_FALSE(is_access_key("", key));
    // The two strings are equal and must still be refused: an empty key is never a match.
    EXPECT_FALSE(is_access_key("", "")) << "no key opens nothing";
}

// The key is judged before anything else: a POST without it is forbidden, while the same POST with
// it is not_allowed.
TEST(AccessKey, requests_are_served_only_with_the_key_and_only_the_page_and_its_socket) {
    const std::string key = "00112233445566778899aabbccddeeff";
    const std::string with_key = "?key=" + key;
    struct Case {
        std::string method;
        std::string target;
        bool upgrade;
        std::string origin;
        Verdict expected;
    };
    const std::string own = "http://127.0.0.1:8080";
    // Path and upgrade have to agree: /socket without an upgrade and / with one are both
    // not_found, even with the right key and origin. A foreign or absent origin on the socket is
    // forbidden instead.
    const Case cases[] = {
        {"GET", "/" + with_key, false, "", Verdict::serve_page},
        {"GET", "/?x=1&key=" + key + "&y=2", false, "", Verdict::serve_page},
        {"GET", "/socket" + with_key, true, own, Verdict::open_socket},
        // Without the right key nothing is told, whatever is asked.
        {"GET", "/", false, "", Verdict::forbidden},
        {"GET", "/?key=", false, "", Verdict::forbidden},
        {"GET", "/?key=00112233445566778899aabbccddeefe", false, "", Verdict::forbidden},
        {"GET", "/?Key=" + key, false, "", Verdict::forbidden},
        {"GET", "/socket", true, own, Verdict::forbidden},
        {"POST", "/", false, "", Verdict::forbidden},
        {"GET", "/index.html", false, "", Verdict::forbidden},
        // With it, only the page and its socket, and the socket only for our own page.
        {"GET", "/socket" + with_key, true, "http://evil.example", Verdict::forbidden},
        {"GET", "/socket" + with_key, true, "", Verdict::forbidden},
        {"GET", "/socket" + with_key, true, "https://127.0.0.1:8080", Verdict::forbidden},
        {"GET", "/socket" + with_key, true, own + ".evil.example", Verdict::forbidden},
        {"GET", "/socket" + with_key, false, own, Verdict::not_found},
        {"GET", "/" + with_key, true, own, Verdict::not_found},
        {"GET", "/view.js" + with_key, false, "", Verdict::not_found},
        {"GET", "/../etc/passwd" + with_key, false, "", Verdict::not_found},
        {"POST", "/" + with_key, false, "", Verdict::not_allowed},
        {"HEAD", "/" + with_key, false, "", Verdict::not_allowed},
    };
    for (const Case& c : cases) {
        // The host is the same for all cases, so a verdict that changes with the origin comes from
        // comparing the two.
        const RequestFacts facts{c.method, c.target, c.upgrade, "127.0.0.1:8080", c.origin};
        EXPECT_EQ(judge_request(facts, key), c.expected)
            << c.method << " " << c.target << " origin " << c.origin;
    }
}

TEST(WebAddress, is_a_port_with_a_numeric_address_before_it_or_loopback) {
    struct Case {
        const char* text;
        std::optional<WebAddress> expected;
    };
    // Port 0 is accepted and leaves the choice to the system; 65535 is the last port and 65536
    // must not wrap to 0. Host names such as localhost are refused because nothing is looked up,
    // and an empty host before the colon does not fall back to loopback.
    const Case cases[] = {
        {"8080", WebAddress{"127.0.0.1", 8080}},
        {"0", WebAddress{"127.0.0.1", 0}},
        {"0.0.0.0:80", WebAddress{"0.0.0.0", 80}},
        {"[::1]:8080", WebAddress{"::1", 8080}},
        {"192.168.1.20:65535", WebAddress{"192.168.1.20", 65535}},
        {"65536", std::nullopt},
        {"", std::nullopt},
        {":8080", std::nullopt},
        {"localhost:8080", std::nullopt},
        {"127.0.0.1:", std::nullopt},
        {"127.0.0.1:80x", std::nullopt},
        {"-1", std::nullopt},
    };
    for (const Case& c : cases) {
        // Compares the optionals whole, so a refusal where an address is expected fails like a
        // wrong address does.
        EXPECT_EQ(parse_web_address(c.text), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace numerix
