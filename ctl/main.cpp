// numerix-ctl: drives and reads the display from outside, one verb per run (its usage lists
// them).
//
// Exit status 0 on success; a mistake on the command line is named on standard error with
// exit status 2, before any display is asked; what the display refuses or cannot do, 1.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "command_line/command_line.h"
#include "gfx/cp850.h"
#include "gfx/frame.h"
#include "gfx/text_grid.h"
#include "ipc/control_client.h"
#include "ipc/key_names.h"

namespace {

using namespace numerix;

constexpr CommandLine command{
    "numerix-ctl",
    "usage: numerix-ctl move X Y | press left|right | release left|right | click X Y [left|right]\n"
    "       numerix-ctl key NAME [--flags N] [--char C] | type TEXT\n"
    "       numerix-ctl shot FILE.png [--pointer] | pixel X Y\n"
    "       numerix-ctl text | tones | pointer | clients | quit\n"
    "       numerix-ctl wait-idle [--ms N] [--timeout-ms N] [--expect-program]\n"
    "\n"
    "Drives and reads the running NUMERIX display, one verb a call:\n"
    "  move X Y                 put the pointer at page position X Y\n"
    "  press left|right         press a button where the pointer is; it comes up again as\n"
    "                           numerix-ctl ends, which lets go of what it held down\n"
    "  release left|right       release it\n"
    "  click X Y [left|right]   move, press and release\n"
    "  key NAME [--flags N] [--char C]\n"
    "                           a key press for the foreground program (up, down, left, right,\n"
    "                           enter, kpenter, escape, backspace, delete, f1, kp0..kp9, kp+,\n"
    "                           kp-, kp*, kp/, a letter or a digit), with the flags of the\n"
    "                           display's keyboard unless N is given, typing the character C\n"
    "                           if given (as the key would on some layout); numlock and\n"
    "                           capslock toggle its locks\n"
    "  type TEXT                types TEXT as a keyboard would: one key press a character,\n"
    "                           carrying it, at the key of a US keyboard that types it (none for\n"
    "                           a character that no such key types), with the display's flags\n"
    "  shot FILE.png [--pointer]  the page as an indexed PNG\n"
    "  pixel X Y                the colour index at X Y\n"
    "  text                     the 30 rows of the text grid\n"
    "  tones                    the tones played so far\n"
    "  pointer                  the pointer counter, visibility and position\n"
    "  wait-idle [--ms N] [--timeout-ms N] [--expect-program]\n"
    "                           until the program waits for input (default 50 ms); with no\n"
    "                           program connected it fails at once, unless --expect-program\n"
    "                           says one is starting\n"
    "  clients                  the connected programs\n"
    "  quit                     ends the display\n"
    "\n"
    "The display is the one at $NUMERIX_DISPLAY if set, else at\n"
    "$XDG_RUNTIME_DIR/numerix/display, else at /tmp/numerix-<uid>/display.\n"};

bool number(const std::string& text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

std::optional<std::uint16_t> button(const std::string& name) {
    if (name == "left") {
        return mouse_button::left;
    }
    if (name == "right") {
        return mouse_button::right;
    }
    return std::nullopt;
}

// One run's order, checked whole before the display is asked anything: a mistake on the
// command line is named as such whether a display runs or not.
struct Request {
    std::string verb;
    std::vector<std::string> words;  // after the verb, its options taken out
    Point point{};                   // move, click, pixel
    std::uint16_t button = mouse_button::left;
    std::optional<PcKey> key;
    std::optional<int> flags;       // key: exactly these flags, not the keyboard's
    char32_t character = 0;         // key: the character it types, if given
    std::u32string typed;           // type: the characters, in order
    std::optional<int> quiet_ms;    // wait-idle, 50 unless given
    std::optional<int> timeout_ms;  // wait-idle, 10000 unless given
    bool with_pointer = false;
    bool program_expected = false;
    int (*perform)(ControlClient& display, const Request& request) = nullptr;  // the verb's
};

int fail(const std::string& message) {
    std::cerr << "numerix-ctl: " << message << "\n";
    return 1;
}

int done(const ControlError& error) {
    return error ? fail(*error) : 0;
}

int print(const std::optional<std::string>& text, const std::string& reason) {
    if (!text) {
        return fail(reason);
    }
    std::cout << *text;
    return 0;
}

int shot(ControlClient& display, const Request& request) {
    std::string reason;
    std::optional<PointerReport> pointer;
    if (request.with_pointer && !(pointer = display.pointer(reason))) {
        return fail(reason);
    }
    const Status written =
        write_shot(request.words[0], display.page(), pointer ? pointer->shown_at() : std::nullopt);
    return written ? 0 : fail(written.error().describe());
}

int show_pointer_report(ControlClient& display, const Request&) {
    std::string reason;
    const auto pointer = display.pointer(reason);
    if (!pointer) {
        return fail(reason);
    }
    std::cout << "counter " << pointer->counter << (pointer->visible() ? " visible" : " hidden")
              << " at " << pointer->position.x << " " << pointer->position.y << "\n";
    return 0;
}

// Each verb: how many words it takes after it once its options are out, how a mistake names
// them, and what it does once the request is found sound (1 with the reason when the display
// cannot).
struct Verb {
    std::string_view name;
    std::size_t least;
    std::size_t most;
    std::string_view takes;
    int (*perform)(ControlClient& display, const Request& request);
};

constexpr Verb verbs[] = {
    {"move", 2, 2, "X and Y",
     [](ControlClient& display, const Request& request) {
         return done(display.move(request.point));
     }},
    {"press", 1, 1, "left or right",
     [](ControlClient& display, const Request& request) {
         return done(display.press(request.button));
     }},
    {"release", 1, 1, "left or right",
     [](ControlClient& display, const Request& request) {
         return done(display.release(request.button));
     }},
    {"click", 2, 3, "X and Y, then left or right",
     [](ControlClient& display, const Request& request) {
         return done(display.click(request.point, request.button));
     }},
    {"key", 1, 1, "a key name",
     [](ControlClient& display, const Request& request) {
         // Without flags, the display's keyboard adds those of its locks.
         PcKey key = *request.key;
         key.character = request.character;
         return done(request.flags ? display.key(KeyPress{static_cast<std::uint8_t>(*request.flags),
                                                          key.scan, key.character})
                                   : display.key(key));
     }},
    {"type", 1, 1, "a text",
     [](ControlClient& display, const Request& request) {
         for (const char32_t character : request.typed) {
             if (const ControlError error =
                     display.key(us_key_typing(character).value_or(PcKey{0, false, character}))) {
                 return fail(*error);
             }
         }
         return 0;
     }},
    {"shot", 1, 1, "a file name", shot},
    {"pixel", 2, 2, "X and Y",
     [](ControlClient& display, const Request& request) {
         std::cout << static_cast<int>(display.page().at(request.point)) << "\n";
         return 0;
     }},
    {"text", 0, 0, "no arguments",
     [](ControlClient& display, const Request&) {
         for (const auto& row : text_grid_rows(display.page())) {
             std::cout << row << "\n";
         }
         return 0;
     }},
    {"tones", 0, 0, "no arguments",
     [](ControlClient& display, const Request&) {
         std::string reason;
         return print(display.tone_log(reason), reason);
     }},
    {"pointer", 0, 0, "no arguments", show_pointer_report},
    {"wait-idle", 0, 0, "no arguments",
     [](ControlClient& display, const Request& request) {
         return done(
             display.wait_idle(std::chrono::milliseconds{request.quiet_ms.value_or(50)},
                               std::chrono::milliseconds{request.timeout_ms.value_or(10000)},
                               request.program_expected ? ControlClient::NoProgram::wait_for_one
                                                        : ControlClient::NoProgram::fail));
     }},
    {"clients", 0, 0, "no arguments",
     [](ControlClient& display, const Request&) {
         std::string reason;
         return print(display.client_list(reason), reason);
     }},
    {"quit", 0, 0, "no arguments",
     [](ControlClient& display, const Request&) { return done(display.quit()); }},
};

// Takes `--name N` out of `words` into `value`. Empty, or the mistake.
std::optional<std::string> take_number_option(std::vector<std::string>& words,
                                              const std::string& name, std::optional<int>& value) {
    const auto at = std::ranges::find(words, name);
    if (at == words.end()) {
        return std::nullopt;
    }
    int given = 0;
    const bool whole = at + 1 != words.end() && number(*(at + 1), given);
    words.erase(at, at + 1 == words.end() ? at + 1 : at + 2);
    if (!whole) {
        return name + " needs a whole number";
    }
    value = given;
    return std::nullopt;
}

// The characters of `text`, or none when it is not UTF-8 or holds a control character, which no
// key types.
std::optional<std::u32string> typed_characters(std::string_view text) {
    std::u32string characters;
    for (std::size_t at = 0; at < text.size();) {
        const auto character = next_utf8(text, at);
        if (!character || *character < U' ' || *character == U'\x7F') {
            return std::nullopt;
        }
        characters += *character;
    }
    return characters;
}

// Takes `--name C` out of `words` into `value`: one character. Empty, or the mistake.
std::optional<std::string> take_character_option(std::vector<std::string>& words,
                                                 const std::string& name, char32_t& value) {
    const auto at = std::ranges::find(words, name);
    if (at == words.end()) {
        return std::nullopt;
    }
    const auto given =
        at + 1 != words.end() ? typed_characters(*(at + 1)) : std::optional<std::u32string>{};
    words.erase(at, at + 1 == words.end() ? at + 1 : at + 2);
    if (!given || given->size() != 1) {
        return name + " needs one character";
    }
    value = given->front();
    return std::nullopt;
}

// Takes the flag option `name` out of `words`: whether it was there.
bool take_flag(std::vector<std::string>& words, const std::string& name) {
    return std::erase(words, name) > 0;
}

// The verb's own options taken out of request.words. Empty, or the mistake.
std::optional<std::string> take_options(Request& request) {
    auto& words = request.words;
    if (request.verb == "key") {
        if (auto mistake = take_number_option(words, "--flags", request.flags)) {
            return mistake;
        }
        if (request.flags && (*request.flags < 0 || *request.flags > 255)) {
            return "the flags are 0 to 255";
        }
        if (auto mistake = take_character_option(words, "--char", request.character)) {
            return mistake;
        }
    }
    if (request.verb == "wait-idle") {
        if (auto mistake = take_number_option(words, "--ms", request.quiet_ms)) {
            return mistake;
        }
        if (auto mistake = take_number_option(words, "--timeout-ms", request.timeout_ms)) {
            return mistake;
        }
        request.program_expected = take_flag(words, "--expect-program");
    }
    if (request.verb == "shot") {
        request.with_pointer = take_flag(words, "--pointer");
    }
    return std::nullopt;
}

// What the words of the verb say. Empty, or the mistake.
std::optional<std::string> read_words(Request& request) {
    const auto& words = request.words;
    const bool needs_point =
        request.verb == "move" || request.verb == "click" || request.verb == "pixel";
    if (needs_point) {
        if (!number(words[0], request.point.x) || !number(words[1], request.point.y)) {
            return request.verb + " needs X and Y as whole numbers";
        }
        if (!on_page(request.point)) {
            return "the point is off the page (0..639, 0..479)";
        }
    }
    const bool names_button = request.verb == "press" || request.verb == "release" ||
                              (request.verb == "click" && words.size() == 3);
    if (names_button) {
        const auto which = button(words.back());
        if (!which) {
            return "the button is left or right, not " + words.back();
        }
        request.button = *which;
    }
    if (request.verb == "key" && !(request.key = key_from_name(words[0]))) {
        return "unknown key " + words[0];
    }
    if (request.verb == "type") {
        const auto typed = typed_characters(words[0]);
        if (!typed) {
            return "type takes printable characters in UTF-8";
        }
        request.typed = *typed;
    }
    return std::nullopt;
}

// The request, or the exit status of a mistake once it is reported.
std::variant<Request, int> parse(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return command.mistake("a verb is needed");
    }
    Request request;
    request.verb = arguments.front();
    request.words.assign(arguments.begin() + 1, arguments.end());
    if (is_option(request.verb)) {
        return command.unknown_option(request.verb);
    }
    const auto rule = std::ranges::find(verbs, request.verb, &Verb::name);
    if (rule == std::end(verbs)) {
        return command.mistake("unknown verb " + request.verb);
    }
    request.perform = rule->perform;
    if (const auto mistake = take_options(request)) {
        return command.mistake(*mistake);
    }
    // The verb's own options are taken out by now; what type types is text, whatever it holds.
    if (const auto stray = std::ranges::find_if(request.words, is_option);
        request.verb != "type" && stray != request.words.end()) {
        return command.unknown_option(*stray);
    }
    const std::size_t count = request.words.size();
    if (count < rule->least) {
        return command.mistake(request.verb + " needs " + std::string{rule->takes});
    }
    if (count > rule->most) {
        std::string extra;
        for (std::size_t i = rule->most; i < count; ++i) {
            extra += (extra.empty() ? "" : " ") + request.words[i];
        }
        return command.mistake(request.verb + " takes " + std::string{rule->takes} + ", not " +
                               extra);
    }
    if (const auto mistake = read_words(request)) {
        return command.mistake(*mistake);
    }
    return request;
}

int run(const std::vector<std::string>& arguments) {
    if (const auto answered = command.standard_answer(arguments)) {
        return *answered;
    }
    const auto parsed = parse(arguments);
    if (const int* mistake_status = std::get_if<int>(&parsed)) {
        return *mistake_status;
    }
    std::string reason;
    auto display = ControlClient::connect(display_socket_path(), reason);
    if (!display) {
        return fail(reason);
    }
    const Request& request = std::get<Request>(parsed);
    return request.perform(*display, request);
}

}  // namespace

int main(int argc, char** argv) {
    return run(arguments_of(argc, argv));
}
