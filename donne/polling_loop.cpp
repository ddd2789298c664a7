#include <array>

#include "donne.h"
#include "screen.h"
#include "toolkit/press_tracking.h"

namespace numerix {

using namespace donne_screen;

namespace {

using Kind = DonneCommand::Kind;

constexpr int refusal_tone_hz = 75;
constexpr double refusal_tone_ticks = 5;

// The digits 0 to 4 of the main keyboard's top row, by their place.
constexpr std::array<std::uint8_t, most_large_values + 1> main_row_digits{11, 2, 3, 4, 5};

// The keys of the screen, each a trap that fires only on its exact flags, as in the other
// programs: NumLock on and CapsLock off. A digit of the main keyboard is typed with Shift on some
// layouts (the French one) and without on others, so it is trapped with either Shift too.
struct TrappedKey {
    std::uint8_t flags;
    std::uint8_t scan;
};
constexpr std::uint8_t num_lock = key_flag::num_lock;

constexpr auto trapped_keys = [] {
    constexpr std::uint8_t shifts[] = {0, key_flag::left_shift, key_flag::right_shift};
    std::array<TrappedKey, 3 + (std::size(shifts) + 1) * main_row_digits.size()> keys{};
    std::size_t next = 0;
    keys[next++] = {num_lock, scan_code::enter};
    keys[next++] = {key_flag::extended | num_lock, scan_code::enter};
    keys[next++] = {num_lock, scan_code::escape};
    for (std::size_t large = 0; large < main_row_digits.size(); ++large) {
        keys[next++] = {num_lock, scan_code::keypad_digits[large]};
        for (std::uint8_t shift : shifts) {
            keys[next++] = {static_cast<std::uint8_t>(num_lock | shift), main_row_digits[large]};
        }
    }
    return keys;
}();
constexpr int first_trap = 2;
static_assert(first_trap + trapped_keys.size() <= trap_count + 1);

std::optional<DonneCommand> command_of_key(KeyPress key) {
    if (key.scan == scan_code::enter) {
        return DonneCommand{Kind::play};
    }
    if (key.scan == scan_code::escape) {
        return DonneCommand{Kind::leave};
    }
    if (const auto large = large_values_of_key(key)) {
        return DonneCommand{Kind::choose_large, *large};
    }
    return std::nullopt;
}

void track_buttons(DonneState& state) {
    for (const auto& [rule, button] : buttons()) {
        press_tracking(state.system, rule, state.mouse,
                       tracked_button(button, state, [&state](const DonneCommand& command) {
                           state.commands.push(command);
                       }));
    }
}

void choose(DonneState& state, const DonneCommand& command) {
    DealSettings& settings = state.settings;
    switch (command.kind) {
        case Kind::choose_large:
            settings.large = command.value < 0 ? std::nullopt : std::optional<int>{command.value};
            break;
        case Kind::choose_seconds:
            settings.seconds = command.value;
            break;
        case Kind::choose_solvable:
            settings.solvable = command.value == 1;
            break;
        case Kind::play:
        case Kind::leave:
            return;
    }
    mark_choices(state.system.screen(), settings);
}

void keep_settings(DonneState& state) {
    if (state.kept != state.settings) {
        const Traps::Hold hold{state.system.traps()};
        state.system.check(write_deal_settings(state.data, state.settings));
        state.kept = state.settings;
    }
}

void play(DonneState& state) {
    keep_settings(state);
    Result<std::optional<Choice>> dealt = [&] {
        const Traps::Hold hold{state.system.traps()};
        return deal_and_choose(state.data, state.settings);
    }();
    const std::optional<Choice> choice = state.system.check(std::move(dealt));
    if (!choice) {
        show_deal_message(state.system.screen(), "plus aucun numéro de fichier libre");
        state.system.tone(refusal_tone_hz, refusal_tone_ticks);
        return;
    }
    tell_session(state.report, *choice, state.settings);
    state.done = true;
}

}  // namespace

std::optional<int> large_values_of_key(KeyPress key) {
    for (int large = 0; large <= most_large_values; ++large) {
        const auto k = static_cast<std::size_t>(large);
        if (key.scan == main_row_digits[k] ||
            ((key.flags & key_flag::extended) == 0 && key.scan == scan_code::keypad_digits[k])) {
            return large;
        }
    }
    return std::nullopt;
}

void set_up_traps(DonneState& state) {
    Traps& traps = state.system.traps();
    int trap = first_trap;
    for (const TrappedKey& key : trapped_keys) {
        traps.define(trap, key.flags, key.scan);
        traps.bind(trap, [&state, press = KeyPress{key.flags, key.scan}] {
            if (const auto command = command_of_key(press)) {
                state.commands.push(*command);
            }
        });
        traps.enable(trap);
        ++trap;
    }
}

void polling_loop(DonneState& state) {
    while (!state.done) {
        state.mouse = mouse_status(state.system);
        track_buttons(state);
        while (!state.done) {
            const std::optional<DonneCommand> command = state.commands.take();
            if (!command) {
                break;
            }
            carry_out(state, *command);
        }
    }
}

void carry_out(DonneState& state, const DonneCommand& command) {
    hide_pointer(state.system);
    switch (command.kind) {
        case Kind::play:
            play(state);
            break;
        case Kind::leave:
            keep_settings(state);
            state.done = true;
            break;
        case Kind::choose_large:
        case Kind::choose_seconds:
        case Kind::choose_solvable:
            choose(state, command);
            break;
    }
    show_pointer(state.system);
}

}  // namespace numerix
