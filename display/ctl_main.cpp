// numerix-ctl: drives and reads the display from outside, one verb per run.
//
//   numerix-ctl move X Y | press left|right | release left|right | click X Y [left|right]
//               key NAME [--flags N] | shot FILE.png [--pointer] | pixel X Y | text | tones
//               pointer | wait-idle [--ms N] [--timeout-ms N] [--expect-program] | clients
//               quit
//
// Exit status 0 on success; otherwise a message on standard error and 1.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "ctl_tools.h"
#include "ipc/control_client.h"

namespace {

using namespace numerix;

// The defaults and key names written here are repeated in code: the 50 ms of wait-idle is
// `quiet_ms` in run(), and the names are those key_from_name() takes, so a change to one needs the
// other.
constexpr CommandLine command{
    "numerix-ctl",
    "usage: numerix-ctl VERB ...\n"
    "\n"
    "Drives and reads the running NUMERIX display, one verb a call:\n"
    "  move X Y                 put the pointer at page position X Y\n"
    "  press left|right         press a button where the pointer is\n"
    "  release left|right       release it\n"
    "  click X Y [left|right]   move, press and release\n"
    "  key NAME [--flags N]     a key press for the foreground program (up, down, left, right,\n"
    "                           enter, kpenter, escape, backspace, f1, kp0..kp9, kp+, kp-, kp*,\n"
    "                           kp/, a letter or a digit), with the flags of the display's\n"
    "                           keyboard unless N is given; numlock and capslock toggle its locks\n"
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

// Succeeds when the whole text was used up: "12" passes, while "12x" stops early, "" has no
// digits, and "+5" fails because from_chars takes no plus sign. A minus sign is accepted, so
// callers check the range themselves. On failure to parse or overflow `value` keeps what it had.
bool number(const std::string& text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

// Empty for any other word, the match being case-sensitive; callers turn that into their own
// message.
std::optional<std::uint16_t> button(const std::string& name) {
    if (name == "left") {
        return mouse_button::left;
    }
    if (name == "right") {
        return mouse_button::right;
    }
    return std::nullopt;
}

// Takes `--name N` out of the arguments into `value`; `bad` when N is not a whole number.
// True when the option was there.
bool take_option(std::vector<std::string>& arguments, const std::string& name, int& value,
                 bool& bad) {
    const auto at = std::find(arguments.begin(), arguments.end(), name);
    if (at == arguments.end()) {
        return false;
    }
    // The order of the tests matters: the missing-value check comes before `*(at + 1)` is read. An
    // earlier mistake in `bad` is kept, so several options can share one flag.
    bad = bad || at + 1 == arguments.end() || !number(*(at + 1), value);
    // Erases the name and its value, or the name alone when it came last. Just the first
    // occurrence goes, so a repeated option stays behind in the arguments.
    arguments.erase(at, at + 1 == arguments.end() ? at + 1 : at + 2);
    return true;
}

// Returns the exit status so that a caller can report and leave in one statement.
int fail(const std::string& message) {
    std::cerr << "numerix-ctl: " << message << "\n";
    return 1;
}

// A ControlError that tests true holds a message; an empty one means the request succeeded.
int done(const ControlError& error) {
    return error ? fail(*error) : 0;
}

// An empty optional is the failure, with `reason` filled in by the caller's request; an empty
// string is a success that prints nothing. The text goes out as it came, with no newline added.
int print(const std::optional<std::string>& text, const std::string& reason) {
    if (!text) {
        return fail(reason);
    }
    std::cout << *text;
    return 0;
}

// Takes the arguments by value because it whittles them down: first the verb, then its options,
// until the positional ones are left to be counted. Option and coordinate mistakes are reported
// before connecting, so they need no running display.
int run(std::vector<std::string> arguments) {
    if (const auto answered = command.standard_answer(arguments)) {
        return *answered;
    }
    if (arguments.empty()) {
        std::cerr << command.usage();
        return 1;
    }
    // A copy, since erasing the first argument below would change what a reference to it names.
    const std::string verb = arguments.front();
    if (is_option(verb)) {
        return command.unknown_option(verb);
    }
    arguments.erase(arguments.begin());
    bool bad = false;
    int flags = 0;
    // Kept apart from the value because `--flags 0` differs from no option: it sends the key with
    // flags 0 instead of leaving them to the display's keyboard.
    bool flags_given = false;
    int quiet_ms = 50;
    int timeout_ms = 10000;
    // Options are taken out just for the verb that owns them; with another verb they stay in and
    // meet the stray option check below.
    if (verb == "key") {
        flags_given = take_option(arguments, "--flags", flags, bad);
    }
    if (verb == "wait-idle") {
        take_option(arguments, "--ms", quiet_ms, bad);
        take_option(arguments, "--timeout-ms", timeout_ms, bad);
    }
    // std::erase returns how many it removed, so a repeated flag counts once and leaves nothing
    // behind. The verb is tested first, which keeps the flag in place for other verbs.
    const bool with_pointer = verb == "shot" && std::erase(arguments, std::string{"--pointer"}) > 0;
    const bool program_expected =
        verb == "wait-idle" && std::erase(arguments, std::string{"--expect-program"}) > 0;
    if (bad) {
        return fail("an option needs a whole number");
    }
    // The verb's own options are taken out by now.
    if (const auto stray = std::ranges::find_if(arguments, is_option); stray != arguments.end()) {
        return command.unknown_option(*stray);
    }

    // Both bounds are inclusive. A verb with the wrong number of arguments matches none of the
    // branches below and ends at the usage text.
    auto count_is = [&](std::size_t low, std::size_t high) {
        return arguments.size() >= low && arguments.size() <= high;
    };
    int x = 0;
    int y = 0;
    const bool needs_point = verb == "move" || verb == "click" || verb == "pixel";
    // Checks for at least two arguments, so that indexing them is valid; surplus ones are left to
    // count_is().
    if (needs_point &&
        (arguments.size() < 2 || !number(arguments[0], x) || !number(arguments[1], y))) {
        return fail(verb + " needs X and Y as whole numbers");
    }
    // Besides giving a clear message, this keeps the direct `pixels[y][x]` read of the pixel verb
    // within the page: 639 479 is accepted, 640 0 is not.
    if (needs_point && !on_page({x, y})) {
        return fail("the point is off the page (0..639, 0..479)");
    }

    std::string reason;
    auto display = ControlClient::connect(display_socket_path(), reason);
    if (!display) {
        return fail(reason);
    }
    if (verb == "move" && count_is(2, 2)) {
        return done(display->move({x, y}));
    }
    if ((verb == "press" || verb == "release") && count_is(1, 1)) {
        const auto which = button(arguments[0]);
        if (!which) {
            return fail("the button is left or right");
        }
        return done(verb == "press" ? display->press(*which) : display->release(*which));
    }
    if (verb == "click" && count_is(2, 3)) {
        // With two arguments the button is left, so `which` can be empty only when a third one
        // names no known button.
        const auto which = arguments.size() == 3 ? button(arguments[2]) : mouse_button::left;
        if (!which) {
            return fail("the button is left or right");
        }
        return done(display->click({x, y}, *which));
    }
    if (verb == "key" && count_is(1, 1)) {
        // Must come before the cast to eight bits below, which would turn 256 into 0 and -1 into
        // 255.
        if (flags_given && (flags < 0 || flags > 255)) {
            return fail("the flags are 0 to 255");
        }
        const auto key = key_from_name(arguments[0]);
        if (!key) {
            return fail("unknown key " + arguments[0]);
        }
        // Without flags, the display's keyboard adds those of its locks.
        return done(flags_given
                        ? display->key(KeyPress{static_cast<std::uint8_t>(flags), key->scan})
                        : display->key(*key));
    }
    if (verb == "shot" && count_is(1, 1)) {
        std::optional<PointerReport> pointer;
        // The pointer is asked for only with --pointer; otherwise the optional stays empty and
        // write_shot() gets no pointer to draw.
        if (with_pointer && !(pointer = display->pointer(reason))) {
            return fail(reason);
        }
        const Status written = write_shot(arguments[0], display->page(), pointer);
        return written ? 0 : fail(written.error().describe());
    }
    if (verb == "pixel" && count_is(2, 2)) {
        // Rows come first in the page, hence y before x. The cast makes the stream print a number,
        // not the character with that code.
        std::cout << static_cast<int>(display->page().pixels[y][x]) << "\n";
        return 0;
    }
    if (verb == "text" && count_is(0, 0)) {
        for (const auto& row : text_grid_rows(display->page())) {
            std::cout << row << "\n";
        }
        return 0;
    }
    if (verb == "tones" && count_is(0, 0)) {
        const auto log = display->tone_log(reason);
        return print(log, reason);
    }
    if (verb == "pointer" && count_is(0, 0)) {
        const auto pointer = display->pointer(reason);
        if (!pointer) {
            return fail(reason);
        }
        // The counter and position are printed for a hidden pointer too.
        std::cout << "counter " << pointer->counter << (pointer->visible() ? " visible" : " hidden")
                  << " at " << pointer->position.x << " " << pointer->position.y << "\n";
        return 0;
    }
    if (verb == "wait-idle" && count_is(0, 0)) {
        // The first time is how long the quiet must last, the second how long to wait for it,
        // 10000 ms by default.
        return done(display->wait_idle(std::chrono::milliseconds{quiet_ms},
                                       std::chrono::milliseconds{timeout_ms},
                                       program_expected ? ControlClient::NoProgram::wait_for_one
                                                        : ControlClient::NoProgram::fail));
    }
    if (verb == "clients" && count_is(0, 0)) {
        const auto list = display->client_list(reason);
        return print(list, reason);
    }
    if (verb == "quit" && count_is(0, 0)) {
        return done(display->quit());
    }
    // Reached by an unknown verb as well as by a wrong argument count, after the connection has
    // succeeded.
    std::cerr << command.usage();
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    return run(arguments_of(argc, argv));
}
