// What a browser sends the display, as a browser that is not the page may send anything: a
// message is one input or malformed, never longer than the page sends, and an input written
// back in the page's words reads as the same input.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "display/key_places.h"
#include "display/web/browser_input.h"
#include "testing/fuzz_check.h"

namespace numerix {
namespace {

std::string at(Point position) {
    return " " + std::to_string(position.x) + " " + std::to_string(position.y);
}

// The message the page sends for `input`.
std::string message_of(const BrowserInput& input) {
    return std::visit(
        Overloaded{
            [](const PointerMoved& moved) { return "move" + at(moved.position); },
            [](const ButtonChanged& change) {
                return std::string(change.pressed ? "press" : "release") +
                       (change.button == mouse_button::left ? " left" : " right") +
                       at(change.position);
            },
            [](const KeyPressed& key) {
                std::string message = "key ";
                for (const KeyPlace& place : key_places) {
                    if (place.pc.scan == key.key.scan && place.pc.extended == key.key.extended) {
                        message += place.code;
                        break;
                    }
                }
                if (key.key.character != 0) {
                    char hex[8];
                    const auto written = std::to_chars(
                        hex, hex + sizeof hex, static_cast<std::uint32_t>(key.key.character), 16);
                    message += " U+" + std::string(hex, written.ptr);
                }
                for (const auto& [held, word] : {std::pair{key.held.left_shift, " left-shift"},
                                                 {key.held.right_shift, " right-shift"},
                                                 {key.held.ctrl, " ctrl"},
                                                 {key.held.alt, " alt"}}) {
                    if (held) {
                        message += word;
                    }
                }
                return message;
            },
            [](const OtherKey&) { return std::string("key Unidentified"); },
            // The end of a connection, never a message.
            [](const BrowserGone&) -> std::string {
                fuzz::fail("a message read as a browser's end");
            },
        },
        input);
}

}  // namespace
}  // namespace numerix

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace numerix;
    const std::string_view message{reinterpret_cast<const char*>(data), size};
    const std::optional<BrowserInput> input = parse_browser_input(message);
    if (!input) {
        return 0;
    }
    fuzz::require(message.size() <= max_browser_message, "a message longer than the page sends");
    const std::string again = message_of(*input);
    fuzz::require(parse_browser_input(again) == input, "an input reads back otherwise");
    return 0;
}
