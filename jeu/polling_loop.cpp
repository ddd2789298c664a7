#include <algorithm>
#include <cmath>

#include "round.h"
#include "screen.h"
#include "toolkit/glyphs.h"
#include "toolkit/press_tracking.h"

namespace numerix {

using namespace jeu_screen;

namespace {

using Kind = RoundCommand::Kind;
using namespace std::chrono_literals;

constexpr int refusal_tone_hz = 75;
constexpr double refusal_tone_ticks = 5;

using RoundButton = Button<Round, RoundCommand>;

// The pointer is inside a button strictly within its frame, so the outline is outside.
constexpr RoundButton round_button(Rect frame, ButtonLook look, LabelGlyph label,
                                   RoundCommand command) {
    return {.frame = frame,
            .hit_rectangle = inside_outline(frame),
            .sunken_look = look,
            .raised_look = look,
            .label = label,
            .command = command};
}

constexpr RoundButton buttons[] = {
    round_button(operator_frame(0), operator_look, [](Canvas& c) { draw_operator_label(c, 0); },
                 {Kind::choose_operation, 0, Operation::add}),
    round_button(operator_frame(1), operator_look, [](Canvas& c) { draw_operator_label(c, 1); },
                 {Kind::choose_operation, 0, Operation::subtract}),
    round_button(operator_frame(2), operator_look, [](Canvas& c) { draw_operator_label(c, 2); },
                 {Kind::choose_operation, 0, Operation::multiply}),
    round_button(operator_frame(3), operator_look, [](Canvas& c) { draw_operator_label(c, 3); },
                 {Kind::choose_operation, 0, Operation::divide}),
    round_button(annuler_frame, word_look, word_glyph_annuler, {Kind::take_back}),
    round_button(valider_frame, word_look, word_glyph_valider, {Kind::validate}),
    round_button(indice_frame, indice_look, draw_indice_label, {Kind::hint}),
};

void track_buttons(Round& round) {
    for (const RoundButton& button : buttons) {
        press_tracking(round.system, LabelRule::indented, round.mouse,
                       tracked_button(button, round, [&round](const RoundCommand& command) {
                           round.commands.push(command);
                       }));
    }
}

// A place is chosen by a left release over its tile after a press there.
void track_places(Round& round) {
    for (int place = 0; place < place_count; ++place) {
        const Rect hit = place_hit(place);
        if (!is_down(round.mouse, mouse_button::left) || !hit.contains(round.mouse.position)) {
            continue;
        }
        hold_until_release(round.system, round.mouse, mouse_button::left);
        if (hit.contains(round.mouse.position)) {
            round.commands.push({Kind::choose_place, place});
        }
    }
}

void redraw_place(Round& round, int place) {
    draw_place(round.system.screen(), place, round.board.number_at(place),
               round.first_place == place);
}

// What the player is to do next; with no step left to make, to validate.
void prompt(Round& round) {
    const char* text = !round.first_place && !round.board.step_possible()
                           ? "aucun calcul possible : Valider"
                       : !round.first_place ? "choisir un nombre"
                       : !round.operation   ? "choisir une opération"
                                            : "choisir le second nombre";
    show_message(round.system.screen(), text, Colour::cyan);
}

// The choice starts over from the first place.
void clear_choice(Round& round) {
    const std::optional<int> was = round.first_place;
    round.first_place.reset();
    round.operation.reset();
    if (was) {
        redraw_place(round, *was);
    }
    mark_operator(round.system.screen(), std::nullopt);
}

void refuse(Round& round, std::string_view why) {
    clear_choice(round);
    show_message(round.system.screen(), why, Colour::yellow);
    round.system.tone(refusal_tone_hz, refusal_tone_ticks);
}

const char* refusal_text(Refusal refusal) {
    switch (refusal) {
        case Refusal::empty_place:
            return "cette case est vide";
        case Refusal::same_place:
            return "deux fois la même case";
        case Refusal::not_exact:
            return "division non exacte";
        case Refusal::not_positive:
            return "le résultat doit être positif";
        case Refusal::too_large:
            return "nombre trop grand";
    }
    return "";
}

void choose_place(Round& round, int place) {
    if (!round.board.number_at(place)) {
        refuse(round, refusal_text(Refusal::empty_place));
        return;
    }
    if (!round.operation) {
        // Before the operator a place may be chosen again, or another one instead.
        const std::optional<int> was = round.first_place;
        round.first_place = was == place ? std::nullopt : std::optional<int>{place};
        if (was) {
            redraw_place(round, *was);
        }
        redraw_place(round, place);
        prompt(round);
        return;
    }
    const int first = *round.first_place;
    if (const auto refused = round.board.play(first, *round.operation, place)) {
        refuse(round, refusal_text(*refused));
        return;
    }
    clear_choice(round);
    redraw_place(round, place);
    write_steps(round.system.screen(), round.board);
    if (round.board.number_at(first) == round.puzzle.target) {
        round.end = RoundEnd::reached;
        return;
    }
    prompt(round);
}

void choose_operation(Round& round, Operation operation) {
    if (!round.first_place) {
        refuse(round, "choisir d'abord un nombre");
        return;
    }
    round.operation = operation;
    mark_operator(round.system.screen(), operation);
    prompt(round);
}

void take_back(Round& round) {
    clear_choice(round);
    if (!round.board.take_back()) {
        refuse(round, "aucun calcul à annuler");
        return;
    }
    for (int place = 0; place < place_count; ++place) {
        redraw_place(round, place);
    }
    write_steps(round.system.screen(), round.board);
    prompt(round);
}

const char* end_message(RoundEnd end) {
    switch (end) {
        case RoundEnd::reached:
            return "le compte est bon";
        case RoundEnd::validated:
            return "résultat validé";
        case RoundEnd::clock:
            return "temps écoulé";
        case RoundEnd::abandoned:
            return "partie abandonnée";
        case RoundEnd::running:
            break;
    }
    return "";
}

Clock::duration allowed(const Round& round) {
    return std::chrono::seconds{round.seconds_allowed};
}

// When what the clock shows next changes: its seconds on the whole second (the ten-second tone
// and the end fall there too), or its bar by a pixel, whichever comes first.
Clock::time_point next_clock_change(const Round& round) {
    const Clock::duration left = round.deadline - round.system.device().now();
    const Clock::duration next_second = std::chrono::ceil<std::chrono::seconds>(left) - 1s;
    const Clock::duration next_pixel = clock_bar_shortens_at(left, allowed(round));
    return round.deadline - std::max({next_second, next_pixel, Clock::duration::zero()});
}

// Redraws the clock when what it shows for `left` has changed.
void show_clock(Round& round, Clock::duration left) {
    const int seconds = seconds_left_shown(left);
    const int bar = clock_bar_length(left, allowed(round));
    if (seconds != round.seconds_shown || bar != round.bar_shown) {
        round.seconds_shown = seconds;
        round.bar_shown = bar;
        draw_clock(round.system.screen(), seconds, bar);
    }
}

}  // namespace

// The clock counts whole seconds down: it shows the seconds left rounded up, 45 for the whole
// first second of a 45-second round and 0 only once the time is up.
int seconds_left_shown(Clock::duration left) {
    return static_cast<int>(
        std::ceil(std::chrono::duration<double>(std::max(left, Clock::duration::zero())).count()));
}

void start_clock(Round& round) {
    round.started = round.duel ? duel_clock_start(round) : round.system.device().now();
    round.deadline = round.started + allowed(round);
    prompt(round);
    clock_tick(round);
}

void polling_loop(Round& round) {
    while (round.end == RoundEnd::running) {
        // Between clicks and keys the loop has nothing to do until the clock next changes.
        const Clock::time_point next = next_clock_change(round);
        round.system.device().wake_by(round.duel ? duel_wake_by(round, next) : next);
        round.mouse = mouse_status(round.system);
        track_buttons(round);
        track_places(round);
        while (round.end == RoundEnd::running) {
            const std::optional<RoundCommand> command = round.commands.take();
            if (!command) {
                break;
            }
            carry_out(round, *command);
        }
        if (round.duel) {
            hear_referee(round);
        }
        if (round.end == RoundEnd::running) {
            clock_tick(round);
        }
    }
    if (round.end != RoundEnd::clock) {
        round.ended = round.system.device().now();
    }
    // The clock stops where the round ended, so that it and the seconds used always add up to
    // the round's length.
    hide_pointer(round.system);
    show_clock(round, round.deadline - round.ended);
    // Keys pressed before the end do not reach the end screen. Until it is there, the message
    // display says at once how the round ended.
    round.commands.clear();
    show_message(round.system.screen(), end_message(round.end), Colour::cyan);
    show_pointer(round.system);
}

void carry_out(Round& round, const RoundCommand& command) {
    hide_pointer(round.system);
    switch (command.kind) {
        case Kind::choose_place:
            choose_place(round, command.place);
            break;
        case Kind::choose_operation:
            choose_operation(round, command.operation);
            break;
        case Kind::take_back:
            take_back(round);
            break;
        case Kind::hint:
            give_hint(round);
            break;
        case Kind::validate:
            round.end = RoundEnd::validated;
            break;
        case Kind::abandon:
            // A duel round is played to its end, the other player's as well.
            if (!round.duel) {
                round.end = RoundEnd::abandoned;
            }
            break;
    }
    show_pointer(round.system);
}

void clock_tick(Round& round) {
    constexpr int warning_tone_hz = 880;
    constexpr double warning_tone_ticks = 2;
    constexpr int end_tone_hz = 440;
    constexpr double end_tone_ticks = 6;

    const auto left = round.deadline - round.system.device().now();
    show_clock(round, left);
    if (left <= Clock::duration::zero()) {
        round.end = RoundEnd::clock;
        round.ended = round.deadline;
        round.system.tone(end_tone_hz, end_tone_ticks);
    } else if (!round.warned && round.seconds_shown <= last_seconds) {
        round.warned = true;
        round.system.tone(warning_tone_hz, warning_tone_ticks);
    }
}

int seconds_used(const Round& round) {
    return round.seconds_allowed - seconds_left_shown(round.deadline - round.ended);
}

}  // namespace numerix
