#include "data/scores.h"
#include "donne.h"
#include "screen.h"
#include "toolkit/press_tracking.h"

namespace numerix {

using namespace donne_screen;

namespace {

using Kind = DonneCommand::Kind;

constexpr int refusal_tone_hz = 75;
constexpr double refusal_tone_ticks = 5;

// The keys that sit in the same place on every layout, each a trap that fires only on its exact
// flags, as in the other programs: NumLock on and CapsLock off.
struct TrappedKey {
    std::uint8_t flags;
    std::uint8_t scan;
    DonneCommand command;
};
constexpr std::uint8_t num_lock = key_flag::num_lock;

constexpr TrappedKey trapped_keys[] = {
    {num_lock, scan_code::keypad_digits[0], {Kind::choose_large, 0}},
    {num_lock, scan_code::keypad_digits[1], {Kind::choose_large, 1}},
    {num_lock, scan_code::keypad_digits[2], {Kind::choose_large, 2}},
    {num_lock, scan_code::keypad_digits[3], {Kind::choose_large, 3}},
    {num_lock, scan_code::keypad_digits[4], {Kind::choose_large, 4}},
    {num_lock, scan_code::enter, {Kind::play}},
    {key_flag::extended | num_lock, scan_code::enter, {Kind::play}},
    {num_lock, scan_code::escape, {Kind::leave}},
};
constexpr int first_trap = 2;
static_assert(first_trap + std::size(trapped_keys) <= trap_count + 1);

// The main keyboard chooses by the character typed, wherever a layout puts it (a French
// keyboard types 1 with Shift): its place does not count.
std::optional<DonneCommand> typed_command(char32_t character) {
    if (character >= U'0' && character <= U'0' + most_large_values) {
        return DonneCommand{Kind::choose_large, static_cast<int>(character - U'0')};
    }
    if (character == U't' || character == U'T') {
        return DonneCommand{Kind::play_daily};
    }
    if (character == U'b' || character == U'B') {
        return DonneCommand{Kind::bilan};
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
    // In a duel player 1 chooses; player 2's screen only shows the choices.
    if (state.duel && !state.duel->leads()) {
        return;
    }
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
        case Kind::play_daily:
        case Kind::bilan:
        case Kind::leave:
            return;
    }
    mark_choices(state.system.screen(), settings);
    if (state.duel) {
        tell_choices(state);
    }
}

// The record screen, as a program of its own on this screen; then the deal screen again, with
// the choices made so far.
void show_bilan(DonneState& state) {
    state.system.run_program("bilan");
    Canvas& canvas = state.system.screen();
    canvas.select_graphics_mode();
    draw_screen(canvas, state.settings);
}

// "Jouer", or with the date of today "Tirage du jour".
void play(DonneState& state, std::optional<std::chrono::year_month_day> daily) {
    keep_settings(state);
    Result<std::optional<Dealt>> dealt = [&] {
        const Traps::Hold hold{state.system.traps()};
        return deal_and_choose(state.data, state.settings, deal_asked(state.settings, daily));
    }();
    const std::optional<Dealt> told = state.system.check(std::move(dealt));
    if (!told) {
        show_deal_message(state.system.screen(), "plus aucun numéro de fichier libre");
        state.system.tone(refusal_tone_hz, refusal_tone_ticks);
        return;
    }
    tell_session(state.report, *told);
    state.done = true;
}

}  // namespace

void keep_settings(DonneState& state) {
    if (state.kept != state.settings) {
        const Traps::Hold hold{state.system.traps()};
        state.system.check(write_deal_settings(state.data, state.settings));
        state.kept = state.settings;
    }
}

void set_up_traps(DonneState& state) {
    Traps& traps = state.system.traps();
    int trap = first_trap;
    for (const TrappedKey& key : trapped_keys) {
        traps.define(trap, key.flags, key.scan);
        traps.bind(trap, [&state, command = key.command] { state.commands.push(command); });
        traps.enable(trap);
        ++trap;
    }
    traps.read_typed([&state](char32_t character) {
        if (const auto command = typed_command(character)) {
            state.commands.push(*command);
        }
    });
}

void polling_loop(DonneState& state) {
    while (!state.done) {
        if (state.duel) {
            state.system.device().wake_by(duel_deal_wake(state));
        }
        state.mouse = mouse_status(state.system);
        track_buttons(state);
        while (!state.done) {
            const std::optional<DonneCommand> command = state.commands.take();
            if (!command) {
                break;
            }
            carry_out(state, *command);
        }
        if (state.duel && !state.done) {
            hear_deal_referee(state);
        }
    }
}

void carry_out(DonneState& state, const DonneCommand& command) {
    hide_pointer(state.system);
    switch (command.kind) {
        case Kind::play:
            if (state.duel) {
                duel_ready(state);
            } else {
                play(state, std::nullopt);
            }
            break;
        // A duel deals its own draws, and its screens wait on each other: neither the day's
        // draw nor the record screen is for a duel.
        case Kind::play_daily:
            if (!state.duel) {
                play(state, local_date_today());
            }
            break;
        case Kind::bilan:
            if (!state.duel) {
                show_bilan(state);
            }
            break;
        case Kind::leave:
            // Player 2's screen shows player 1's choices, which are not its own to keep.
            if (!state.duel || state.duel->leads()) {
                keep_settings(state);
            }
            state.done = true;
            if (state.duel) {
                leave_duel(state);
            }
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
