/*
 * Runs the deal screen's side of a duel, exchanging lines with a referee over the duel's channel.
 * start_duel_deal must come first, since it receives the names shown later. After that
 * hear_deal_referee is the recurring step: it reads the lines that have come in and drives the
 * countdown, while tell_choices, duel_ready and leave_duel send this player's side. Settings flow
 * from the leading player to the other. Every ending sets the state's done; the duel's over is set
 * too when a player leaves or the line fails, but not when the countdown runs out.
 */
#include "duel.h"

#include <cmath>
#include <string>

#include "donne.h"
#include "screen.h"
#include "toolkit/buttons.h"
#include "toolkit/text_rows.h"

namespace numerix {

using namespace donne_screen;

namespace {

// How long the session may take to say the start, and how often the screen listens to it.
constexpr auto answer_time = std::chrono::seconds{5};
constexpr auto listen_interval = std::chrono::milliseconds{20};
constexpr int random_large = 5;  // as "donne.dat" writes "au hasard"

const DealButton& play_button() {
    for (const DealButton& button : buttons()) {
        if (button.row.command.kind == DonneCommand::Kind::play) {
            return button;
        }
    }
    return buttons().front();
}

// "Prêt" in the place of "Jouer": a word on the text grid as "oui" and "non" are, on a black
// button of theirs, 24 pixels high around the text row of the place's top.
void draw_pret_button(Canvas& canvas) {
    const Rect place = play_button().row.frame;
    // Grown by 2 so that the old button's border goes too; the new frame need not cover the same
    // pixels.
    canvas.filled_box(place.grown(2), Colour::dark_grey);
    // Snaps the place to the 16-pixel text grid, whose rows count from 1. A top of 400 gives row
    // 26, which starts at y 400, and a frame starting at 395: 5 pixels above the text and 3 below.
    const int row = place.top / 16 + 1;
    const Rect frame = button_frame(place.left, (row - 1) * 16 - 5, place.right - place.left, 24);
    raised_button(canvas, LabelRule::centred, frame, text_choice_look);
    constexpr int word_columns = 4;
    canvas.set_colour(text_choice_look.ink);
    // The sum of the edges over 16 is the centre in 8-pixel columns. Edges 100 and 220 give 20,
    // less 2 plus 1 is column 19, so the word fills columns 19 to 22 around x 160.
    canvas.text_position(row, (place.left + place.right) / 16 - word_columns / 2 + 1);
    canvas.print("Prêt");
}

// "Tirage du jour" and "Bilan" are for a player alone: a duel deals its own draws, and both
// screens wait on each other. Their places are left as the panel.
void hide_solo_buttons(Canvas& canvas) {
    for (const DealButton& button : buttons()) {
        const DonneCommand::Kind kind = button.row.command.kind;
        if (kind == DonneCommand::Kind::play_daily || kind == DonneCommand::Kind::bilan) {
            canvas.filled_box(button.row.frame.grown(2), Colour::dark_grey);
        }
    }
}

std::string readiness(const DonneDuel& duel, std::size_t player) {
    return duel.start.names[player] + (duel.ready[player] ? " : prêt" : " : pas prêt");
}

// Player 0 is the leading one, on both screens. The pointer is hidden while the row is drawn, as
// around the other drawing done once the duel is running.
void show_readiness(DonneState& state) {
    const DonneDuel& duel = *state.duel;
    hide_pointer(state.system);
    show_deal_message(state.system.screen(), readiness(duel, 0) + "     " + readiness(duel, 1));
    show_pointer(state.system);
}

// Setting done also stops the reading loop in hear_deal_referee. Nothing is sent, unlike in
// leave_duel.
void end_duel(DonneState& state) {
    state.duel->over = true;
    state.done = true;
    hide_pointer(state.system);
    show_deal_message(state.system.screen(), "l'adversaire a quitté le duel");
    show_pointer(state.system);
}

// Needs countdown_end to be set. At zero only the leading player writes the choices, because the
// other's settings were replaced by the leader's.
void count_down(DonneState& state) {
    DonneDuel& duel = *state.duel;
    const auto left = *duel.countdown_end - state.system.device().now();
    if (left <= Clock::duration::zero()) {
        if (duel.leads()) {
            keep_settings(state);
        }
        state.done = true;
        return;
    }
    // Rounded up, so 2.3 seconds left shows 3 and the row never says 0. It is redrawn only when
    // the whole second changes.
    const int seconds = static_cast<int>(std::ceil(std::chrono::duration<double>(left).count()));
    if (seconds != duel.countdown_shown) {
        duel.countdown_shown = seconds;
        hide_pointer(state.system);
        show_deal_message(state.system.screen(), "départ dans " + std::to_string(seconds));
        show_pointer(state.system);
    }
}

}  // namespace

DuelChoices duel_choices(const DealSettings& settings) {
    return {settings.large.value_or(random_large), settings.seconds, settings.solvable ? 1 : 0};
}

// Inverse of duel_choices: large 5 becomes the empty optional, other values pass through
// unchanged, and solvable is true only for 1.
DealSettings deal_settings(const DuelChoices& choices) {
    return {choices.large == random_large ? std::nullopt : std::optional<int>{choices.large},
            choices.seconds, choices.solvable == 1};
}

void start_duel_deal(DonneState& state) {
    DonneDuel& duel = *state.duel;
    auto start = duel.channel.receive_start(Clock::now() + answer_time);
    if (const auto* reason = std::get_if<std::string>(&start)) {
        // The std::get below relies on fail not returning, as start holds the reason here and not
        // a DuelStart.
        state.system.fail({"--duel-fd", "cannot start the duel's deal", *reason});
    }
    duel.start = std::get<DuelStart>(start);
    Canvas& canvas = state.system.screen();
    draw_pret_button(canvas);
    hide_solo_buttons(canvas);
    print_over(canvas, {bottom_row, 1, text_columns},
               duel.leads() ? "0 à 4 : grands nombres   Entrée : Prêt   Échap : fin du duel"
                            : "Entrée : Prêt   Échap : fin du duel",
               Colour::light_grey);
    show_readiness(state);
    // Sent at once, so the other screen can mark the leader's choices before any of them is
    // changed.
    tell_choices(state);
}

void tell_choices(DonneState& state) {
    if (state.duel->leads()) {
        state.duel->channel.send(duel_line(PlayerMessage{duel_choices(state.settings)}));
    }
}

// A second press sends nothing, and readiness cannot be withdrawn here.
void duel_ready(DonneState& state) {
    DonneDuel& duel = *state.duel;
    const std::size_t me = duel.leads() ? 0 : 1;
    if (!duel.ready[me]) {
        duel.ready[me] = true;
        duel.channel.send(duel_line(DuelReady{}));
        show_readiness(state);
    }
}

void leave_duel(DonneState& state) {
    state.duel->channel.send(duel_line(DuelLeave{}));
    state.duel->over = true;
    state.done = true;
}

// Counted afresh from now at each call, which keeps both the channel and the countdown looked at
// every 20 milliseconds.
Clock::time_point duel_deal_wake(DonneState& state) {
    return state.system.device().now() + listen_interval;
}

void hear_deal_referee(DonneState& state) {
    DonneDuel& duel = *state.duel;
    const std::size_t them = duel.leads() ? 1 : 0;
    // Takes all the lines waiting, not one per pass, and stops early once a message has ended the
    // duel. A line that cannot be understood ends it too.
    while (!state.done) {
        const auto line = duel.channel.receive();
        if (!line) {
            break;
        }
        const auto message = referee_message_of(*line);
        if (!message) {
            end_duel(state);
            return;
        }
        std::visit(Overloaded{
                       [&](const DuelChoices& choices) {
                           if (!duel.leads()) {
                               state.settings = deal_settings(choices);
                               hide_pointer(state.system);
                               mark_choices(state.system.screen(), state.settings);
                               show_pointer(state.system);
                           }
                       },
                       [&](const DuelOtherReady&) {
                           duel.ready[them] = true;
                           show_readiness(state);
                       },
                       [&](const DuelCountdown& countdown) {
                           // The end is a point on Clock, in nanoseconds from its epoch, not a
                           // length of time; count_down compares it with the device's now.
                           duel.countdown_end =
                               Clock::time_point{std::chrono::nanoseconds{countdown.clock_end_ns}};
                       },
                       // The other leaving, and what belongs to the round, end the duel here.
                       [&](const auto&) { end_duel(state); },
                   },
                   *message);
    }
    // Looked at only after the waiting lines are used up, so what was received before the line
    // closed still counts.
    if (!state.done && duel.channel.gone()) {
        end_duel(state);
    }
    // Outside the loop, so the countdown moves on in passes where no line came in.
    if (!state.done && duel.countdown_end) {
        count_down(state);
    }
}

}  // namespace numerix
