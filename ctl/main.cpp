// numerix-ctl: drives and reads the display from outside, one verb per run (its usage lists
// them).
//
// Exit status 0 on success; a mistake on the command line is named on standard error with
// exit status 2, before any display is asked; what the display refuses or cannot do, 1.

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "command_line/command_line.h"
#include "gfx/cp850.h"
#include "gfx/frame.h"
#include "gfx/text_grid.h"
#include "ipc/control_client.h"
#include "ipc/key_names.h"
#include "platform/whole_number.h"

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
    const std::optional<int> parsed = whole_number(text);
    value = parsed.value_or(value);
    return parsed.has_value();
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
};

// What the verb's words say, read into the request. Empty, or the mistake.
using WordReader = std::optional<std::string> (*)(Request& request);

std::optional<std::string> read_point(Request& request) {
    const auto& words = request.words;
    if (!number(words[0], request.point.x) || !number(words[1], request.point.y)) {
        return request.verb + " needs X and Y as whole numbers";
    }
    if (!on_page(request.point)) {
        return "the point is off the page (0..639, 0..479)";
    }
    return std::nullopt;
}

std::optional<std::string> read_button(Request& request) {
    const auto which = button(request.words.back());
    if (!which) {
        return "the button is left or right, not " + request.words.back();
    }
    request.button = *which;
    return std::nullopt;
}

std::optional<std::string> read_point_and_button(Request& request) {
    auto mistake = read_point(request);
    if (!mistake && request.words.size() == 3) {
        mistake = read_button(request);
    }
    return mistake;
}

std::optional<std::string> read_key(Request& request) {
    if (!(request.key = key_from_name(request.words[0]))) {
        return "unknown key " + request.words[0];
    }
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

std::optional<std::string> read_text(Request& request) {
    const auto typed = typed_characters(request.words[0]);
    if (!typed) {
        return "type takes printable characters in UTF-8";
    }
    request.typed = *typed;
    return std::nullopt;
}

// What the verb does once the request is found sound: it asks the display and prints its
// answer, or fails with the reason (status 1).
using Perform = int (*)(ControlClient& display, const Request& request);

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

// An option of a verb that takes a whole number (`--ms 50`), within `least` to `most`.
struct NumberOption {
    std::string_view name;
    std::optional<int> Request::*value = nullptr;
    int least = std::numeric_limits<int>::min();
    int most = std::numeric_limits<int>::max();
    std::string_view out_of_range{};
};

// An option of a verb that is there or not (`--pointer`).
struct FlagOption {
    std::string_view name;
    bool Request::*value = nullptr;
};

// An option of a verb that takes one character (`--char é`).
struct CharacterOption {
    std::string_view name;
    char32_t Request::*value = nullptr;
};

// Each verb: how many words it takes after it once its options are out, how a mistake names
// them, how they are read, what it does, and its options, taken out first.
struct Verb {
    std::string_view name;
    std::size_t least;
    std::size_t most;
    std::string_view takes;
    WordReader read;  // nothing to read when null
    Perform perform;
    std::array<NumberOption, 2> numbers{};
    FlagOption flag{};
    CharacterOption character{};
    bool words_may_look_like_options = false;  // type's text may start with a "-"
};

constexpr Verb verbs[] = {
    {"move", 2, 2, "X and Y", read_point,
     [](ControlClient& display, const Request& request) {
         return done(display.move(request.point));
     }},
    {"press", 1, 1, "left or right", read_button,
     [](ControlClient& display, const Request& request) {
         return done(display.press(request.button));
     }},
    {"release", 1, 1, "left or right", read_button,
     [](ControlClient& display, const Request& request) {
         return done(display.release(request.button));
     }},
    {"click", 2, 3, "X and Y, then left or right", read_point_and_button,
     [](ControlClient& display, const Request& request) {
         return done(display.click(request.point, request.button));
     }},
    {"key",
     1,
     1,
     "a key name",
     read_key,
     [](ControlClient& display, const Request& request) {
         // Without flags, the display's keyboard adds those of its locks.
         PcKey key = *request.key;
         key.character = request.character;
         return done(request.flags ? display.key(KeyPress{static_cast<std::uint8_t>(*request.flags),
                                                          key.scan, key.character})
                                   : display.key(key));
     },
     {{{"--flags", &Request::flags, 0, 255, "the flags are 0 to 255"}}},
     {},
     {"--char", &Request::character}},
    {"type",
     1,
     1,
     "a text",
     read_text,
     [](ControlClient& display, const Request& request) {
         for (const char32_t character : request.typed) {
             if (const ControlError error =
                     display.key(us_key_typing(character).value_or(PcKey{0, false, character}))) {
                 return fail(*error);
             }
         }
         return 0;
     },
     {},
     {},
     {},
     true},
    {"shot", 1, 1, "a file name", nullptr, shot, {}, {"--pointer", &Request::with_pointer}},
    {"pixel", 2, 2, "X and Y", read_point,
     [](ControlClient& display, const Request& request) {
         std::cout << static_cast<int>(display.page().at(request.point)) << "\n";
         return 0;
     }},
    {"text", 0, 0, "no arguments", nullptr,
     [](ControlClient& display, const Request&) {
         for (const auto& row : text_grid_rows(display.page())) {
             std::cout << row << "\n";
         }
         return 0;
     }},
    {"tones", 0, 0, "no arguments", nullptr,
     [](ControlClient& display, const Request&) {
         std::string reason;
         return print(display.tone_log(reason), reason);
     }},
    {"pointer", 0, 0, "no arguments", nullptr, show_pointer_report},
    {"wait-idle",
     0,
     0,
     "no arguments",
     nullptr,
     [](ControlClient& display, const Request& request) {
         return done(
             display.wait_idle(std::chrono::milliseconds{request.quiet_ms.value_or(50)},
                               std::chrono::milliseconds{request.timeout_ms.value_or(10000)},
                               request.program_expected ? ControlClient::NoProgram::wait_for_one
                                                        : ControlClient::NoProgram::fail));
     },
     {{{"--ms", &Request::quiet_ms}, {"--timeout-ms", &Request::timeout_ms}}},
     {"--expect-program", &Request::program_expected}},
    {"clients", 0, 0, "no arguments", nullptr,
     [](ControlClient& display, const Request&) {
         std::string reason;
         return print(display.client_list(reason), reason);
     }},
    {"quit", 0, 0, "no arguments", nullptr,
     [](ControlClient& display, const Request&) { return done(display.quit()); }},
};

// Takes the number option out of `words` into the request. Empty, or the mistake.
std::optional<std::string> take_number_option(Request& request, const NumberOption& option) {
    auto& words = request.words;
    const auto at = std::ranges::find(words, option.name);
    if (at == words.end()) {
        return std::nullopt;
    }
    int given = 0;
    const bool whole = at + 1 != words.end() && number(*(at + 1), given);
    words.erase(at, at + 1 == words.end() ? at + 1 : at + 2);
    if (!whole) {
        return std::string{option.name} + " needs a whole number";
    }
    if (given < option.least || given > option.most) {
        return std::string{option.out_of_range};
    }
    request.*option.value = given;
    return std::nullopt;
}

// Takes the character option out of `words` into the request. Empty, or the mistake.
std::optional<std::string> take_character_option(Request& request, const CharacterOption& option) {
    auto& words = request.words;
    const auto at = std::ranges::find(words, option.name);
    if (at == words.end()) {
        return std::nullopt;
    }
    const auto given =
        at + 1 != words.end() ? typed_characters(*(at + 1)) : std::optional<std::u32string>{};
    words.erase(at, at + 1 == words.end() ? at + 1 : at + 2);
    if (!given || given->size() != 1) {
        return std::string{option.name} + " needs one character";
    }
    request.*option.value = given->front();
    return std::nullopt;
}

// The verb's own options taken out of request.words. Empty, or the mistake.
std::optional<std::string> take_options(Request& request, const Verb& verb) {
    for (const NumberOption& option : verb.numbers) {
        if (!option.value) {
            continue;
        }
        if (auto mistake = take_number_option(request, option)) {
            return mistake;
        }
    }
    if (verb.flag.value) {
        request.*verb.flag.value = std::erase(request.words, verb.flag.name) > 0;
    }
    if (verb.character.value) {
        return take_character_option(request, verb.character);
    }
    return std::nullopt;
}

// The number of words against what the verb takes. Empty, or the mistake.
std::optional<std::string> count_words(const Request& request, const Verb& verb) {
    const std::size_t count = request.words.size();
    if (count < verb.least) {
        return request.verb + " needs " + std::string{verb.takes};
    }
    if (count > verb.most) {
        std::string extra;
        for (std::size_t i = verb.most; i < count; ++i) {
            extra += (extra.empty() ? "" : " ") + request.words[i];
        }
        return request.verb + " takes " + std::string{verb.takes} + ", not " + extra;
    }
    return std::nullopt;
}

// The request and its verb, or the exit status of a mistake once it is reported.
std::variant<std::pair<Request, const Verb*>, int> parse(
    const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return command.mistake("a verb is needed");
    }
    Request request;
    request.verb = arguments.front();
    request.words.assign(arguments.begin() + 1, arguments.end());
    if (is_option(request.verb)) {
        return command.unknown_option(request.verb);
    }
    const auto verb = std::ranges::find(verbs, request.verb, &Verb::name);
    if (verb == std::end(verbs)) {
        return command.mistake("unknown verb " + request.verb);
    }
    if (const auto mistake = take_options(request, *verb)) {
        return command.mistake(*mistake);
    }
    // The verb's own options are taken out by now.
    if (const auto stray = std::ranges::find_if(request.words, is_option);
        !verb->words_may_look_like_options && stray != request.words.end()) {
        return command.unknown_option(*stray);
    }
    if (const auto mistake = count_words(request, *verb)) {
        return command.mistake(*mistake);
    }
    if (const auto mistake = verb->read ? verb->read(request) : std::nullopt) {
        return command.mistake(*mistake);
    }
    return std::pair{std::move(request), &*verb};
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
    const auto& [request, verb] = std::get<std::pair<Request, const Verb*>>(parsed);
    return verb->perform(*display, request);
}

}  // namespace

int main(int argc, char** argv) try {
    return run(arguments_of(argc, argv));
} catch (const std::exception& error) {
    return command.failure(error);
}
