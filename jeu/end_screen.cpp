#include <algorithm>
#include <iostream>
#include <span>
#include <string>
#include <utility>

#include "data/deal_settings.h"
#include "data/scores.h"
#include "data/share_line.h"
#include "end_screen.h"
#include "round.h"
#include "screen.h"
#include "toolkit/glyphs.h"
#include "toolkit/press_tracking.h"
#include "toolkit/text_rows.h"

namespace numerix {

using namespace jeu_screen;

namespace {

// Three ruled panels side by side, each headed by a title band: the solver's answer and the
// result on the board, the player's steps in the step panel where they were written.
constexpr HeadedPanel answer_panel{{49, 266, 211, 420}, 8};
constexpr int title_row = 16;
constexpr int title_top = 236;
constexpr int result_value_offset = 12;  // the values' column, from the panel's first
constexpr Rect below_target{board.left, 190, board.right, board.bottom};
// Under the number to reach, a round of the day's draw that does not count says so in a box
// like the message display's.
constexpr int repeat_row = 13;
constexpr int repeat_column = 9;
constexpr int repeat_columns = 41;
constexpr Rect repeat_box{(repeat_column - 1) * 8 - 4, 188,
                          (repeat_column - 1 + repeat_columns) * 8 + 3, 211};
// The end of a round of the day's draw: the line to share where the keys are said, and the keys
// on the row below.
constexpr int daily_keys_row = 30;

// The band above the panel's rows with its title centred, the rows ruled as the step panel's.
// The player's panel keeps what it shows.
void draw_headed_panel(Canvas& canvas, const HeadedPanel& panel, std::string_view title,
                       bool clear_rows) {
    const Rect inside = panel.inside;
    canvas.filled_box({inside.left, title_top, inside.right, inside.top - 2}, Colour::black);
    if (clear_rows) {
        canvas.filled_box(inside, Colour::black);
    }
    canvas.box({inside.left - 1, title_top - 1}, {inside.right + 1, inside.bottom + 1},
               Colour::dark_grey);
    canvas.line({inside.left - 1, inside.top - 1}, {inside.right + 1, inside.top - 1},
                Colour::dark_grey);
    for (int y : step_panel_rules) {
        canvas.line({inside.left - 1, y}, {inside.right + 1, y}, Colour::dark_grey);
    }
    print_centred_in(canvas, {title_row, panel.first_column, step_columns}, title, Colour::cyan);
}

void draw_answer(Canvas& canvas, const Answer& answer) {
    draw_headed_panel(canvas, answer_panel, answer.exact ? "meilleur calcul" : "calcul approché",
                      true);
    if (answer.steps.empty()) {
        print_at(canvas, step_rows[0], answer_panel.first_column, std::to_string(answer.result),
                 Colour::white);
    }
    for (std::size_t row = 0; row < answer.steps.size() && row < step_rows.size(); ++row) {
        print_at(canvas, step_rows[row], answer_panel.first_column,
                 step_in_panel(answer.steps[row]), Colour::white);
    }
}

// The steps are counted row by row in the player's panel beside it: with hints taken, their
// line takes the place of the steps'.
ResultLine steps_or_hints(const Round& round) {
    if (round.hints_taken == 0) {
        return {"étapes", std::to_string(round.board.steps().size())};
    }
    return {"indices", std::to_string(round.hints_taken) + " (-" +
                           std::to_string(round.hints_taken * hint_cost) + ")"};
}

void draw_result(Canvas& canvas, const Round& round, std::int64_t result) {
    const ResultLine lines[] = {
        {"résultat", std::to_string(result)},
        {"écart", std::to_string(std::llabs(result - round.puzzle.target))},
        steps_or_hints(round),
        {"temps", std::to_string(seconds_used(round)) + " s"},
        {"points", std::to_string(round_score(round))},
    };
    draw_result_panel(canvas, result_panel, "votre résultat", lines);
}

// A dealt round's end: "Encore" and "Retour" take the places of "Annuler" and "Valider".
using RoadButton = Button<Round, RoadCommand>;
struct PlacedRoadButton {
    LabelRule rule;
    RoadButton button;
};
constexpr RoadButton road_button(Rect frame, LabelGlyph label, RoadCommand command) {
    return {.frame = frame,
            .hit_rectangle = inside_outline(frame),
            .sunken_look = word_look,
            .raised_look = word_look,
            .label = label,
            .command = command};
}
constexpr PlacedRoadButton road_buttons[] = {
    {LabelRule::centred, road_button(annuler_frame, word_glyph_encore, RoadCommand::encore)},
    {LabelRule::indented, road_button(valider_frame, word_glyph_retour, RoadCommand::retour)},
};
// A round of the day's draw has no "Encore": the last of them alone.
std::span<const PlacedRoadButton> road_buttons_of(const Round& round) {
    const std::span<const PlacedRoadButton> all{road_buttons};
    return round.daily ? all.last(1) : all;
}

// "Bilan", on both end screens: its word on the text grid, as "Indice"'s.
void draw_bilan_label(Canvas& canvas) {
    canvas.text_position(indice_row, bilan_column);
    canvas.print("Bilan");
}
constexpr PlacedRoadButton bilan_button{LabelRule::indented,
                                        {.frame = bilan_frame,
                                         .hit_rectangle = inside_outline(bilan_frame),
                                         .sunken_look = indice_look,
                                         .raised_look = indice_look,
                                         .label = draw_bilan_label,
                                         .command = RoadCommand::bilan}};

bool is_bilan_key(char32_t character) {
    return character == U'b' || character == U'B';
}

// Tracks "Bilan" from the reading `round.mouse`: whether it was pressed and released on it.
bool bilan_clicked(Round& round) {
    bool clicked = false;
    press_tracking(
        round.system, bilan_button.rule, round.mouse,
        tracked_button(bilan_button.button, round, [&clicked](RoadCommand) { clicked = true; }));
    return clicked;
}

// Its keys, on traps of their own above the round's, with NumLock on and CapsLock off as those.
struct RoadKey {
    int trap;
    std::uint8_t flags;
    std::uint8_t scan;
    RoadCommand command;
};
constexpr std::uint8_t space_scan = 57;
constexpr RoadKey road_keys[] = {
    {28, key_flag::num_lock, scan_code::enter, RoadCommand::encore},
    {29, key_flag::extended | key_flag::num_lock, scan_code::enter, RoadCommand::encore},
    {30, key_flag::num_lock, space_scan, RoadCommand::encore},
    {31, key_flag::num_lock, scan_code::escape, RoadCommand::retour},
};
// The day's draw: Enter and Escape both go back, there being nothing else to do.
constexpr RoadKey daily_keys[] = {
    {28, key_flag::num_lock, scan_code::enter, RoadCommand::retour},
    {29, key_flag::extended | key_flag::num_lock, scan_code::enter, RoadCommand::retour},
    {31, key_flag::num_lock, scan_code::escape, RoadCommand::retour},
};

// A button of the round that the end screen keeps in its place, its word dark grey: unusable.
void draw_unusable_button(Canvas& canvas, Rect frame, LabelGlyph word) {
    raised_button(canvas, LabelRule::indented, frame, {word_look.face, Colour::dark_grey});
    word(canvas);
}

void draw_bilan_button(Canvas& canvas) {
    raised_button(canvas, bilan_button.rule, bilan_frame, indice_look);
    draw_bilan_label(canvas);
}

// The keys of an end screen under its buttons, with "Bilan"'s but in a duel, which has none.
void print_keys(Canvas& canvas, const Round& round, int row, std::string_view keys) {
    const std::string said = round.duel ? std::string{keys} : "B : Bilan   " + std::string{keys};
    print_centred(canvas, row, said, Colour::light_grey);
}

void draw_road_buttons(Canvas& canvas, const Round& round) {
    if (round.daily) {
        draw_unusable_button(canvas, annuler_frame, word_glyph_annuler);
    }
    for (const auto& [rule, button] : road_buttons_of(round)) {
        raised_button(canvas, rule, button.frame, word_look);
        button.label(canvas);
    }
    if (!round.daily) {
        print_keys(canvas, round, dismissal_row, "Entrée : Encore   Échap : Retour");
        return;
    }
    print_over(canvas, {dismissal_row, 1, text_columns}, share_line(round.recorded), Colour::white);
    print_keys(canvas, round, daily_keys_row, "Entrée, Échap : Retour");
    if (!round.counts) {
        canvas.filled_box(repeat_box, Colour::black);
        canvas.box(repeat_box.grown(1), Colour::brown);
        print_centred_in(canvas, {repeat_row, repeat_column, repeat_columns},
                         "déjà joué : ce tirage ne compte pas", Colour::yellow);
    }
}

RoundDetails round_details(const Round& round) {
    RoundDetails details{.ended = round.local_now(),
                         .hints_taken = round.hints_taken,
                         .played = round.played,
                         .draw_date = round.daily.value_or(std::chrono::year_month_day{})};
    std::copy_n(round.puzzle.values.begin(), details.values.size(), details.values.begin());
    details.duel = duel_part(round);
    return details;
}

}  // namespace

void draw_result_panel(Canvas& canvas, const HeadedPanel& panel, std::string_view title,
                       std::span<const ResultLine> lines) {
    draw_headed_panel(canvas, panel, title, true);
    for (std::size_t i = 0; i < lines.size() && i < step_rows.size(); ++i) {
        // Blanks first, so that the text grid holds nothing of what the rows showed before.
        print_at(canvas, step_rows[i], panel.first_column, std::string(step_columns, ' '),
                 Colour::black);
        print_at(canvas, step_rows[i], panel.first_column, lines[i].label, Colour::cyan);
        print_at(canvas, step_rows[i], panel.first_column + result_value_offset, lines[i].value,
                 Colour::white);
    }
}

int round_score(const Round& round) {
    if (!round.counts) {
        return 0;
    }
    const int points = score_for(round.board.closest_to(round.puzzle.target), round.puzzle.target);
    return std::max(0, points - round.hints_taken * hint_cost);
}

DuelRoundResult round_result(const Round& round) {
    return {.result = round.board.closest_to(round.puzzle.target),
            .steps = static_cast<int>(round.board.steps().size()),
            .seconds = seconds_used(round),
            .points = round_score(round)};
}

void record_score(Round& round) {
    const DuelRoundResult summed_up = round_result(round);
    const ScoreLine line{round.record_number, round.puzzle.target, summed_up.result,
                         summed_up.points,    summed_up.steps,     summed_up.seconds,
                         round_details(round)};
    const Traps::Hold hold{round.system.traps()};
    const AppendedScore appended = round.system.check(append_score(round.data, line));
    round.counts = appended.counts;
    round.recorded = appended.line;
    round.report.tell(score_line_text(appended.line));
    if (!round.counts) {
        std::cout << "jeu: the draw of " << date_text(*round.daily)
                  << " was played before: this round scores nothing\n"
                  << std::flush;
    }
}

void show_end_screen(Round& round) {
    Canvas& canvas = round.system.screen();
    const std::int64_t result = round.board.closest_to(round.puzzle.target);
    const Answer answer = best_answer(round.puzzle);
    hide_pointer(round.system);
    canvas.filled_box(below_target, Colour::dark_grey);
    draw_answer(canvas, answer);
    draw_result(canvas, round, result);
    draw_headed_panel(canvas, player_panel, "votre calcul", false);
    draw_indice_button(canvas, {indice_look.face, Colour::dark_grey});
    if (!round.duel) {  // the session and the other player wait on a duel's end screen
        draw_bilan_button(canvas);
    }
    if (round.dealt || round.daily) {
        draw_road_buttons(canvas, round);
        show_pointer(round.system);
        return;
    }
    draw_unusable_button(canvas, annuler_frame, word_glyph_annuler);
    draw_unusable_button(canvas, valider_frame, word_glyph_valider);
    print_keys(canvas, round, dismissal_row, "une autre touche ou un clic pour continuer");
    show_pointer(round.system);
}

// Any key ends it, not only those the round traps, so once it is there the end screen reads
// the display itself; so does a left or right click anywhere but on "Bilan", whose click or key
// (B) shows the record screen instead. A trapped key pressed while it was being drawn counts
// too.
void wait_for_dismissal(Round& round) {
    disable_key_traps(round);
    if (!round.commands.empty()) {
        return;
    }
    Device& device = round.system.device();
    for (;;) {
        const ClickOrKey done = wait_for_click_or_key(device);
        if (done.key) {
            if (!is_bilan_key(done.key->character)) {
                return;
            }
            show_bilan(round);
            continue;
        }
        round.mouse = done.press;
        if (!bilan_button.button.hit_rectangle.contains(done.press.position) ||
            !is_down(done.press, mouse_button::left)) {
            wait_for_buttons_up(device);
            return;
        }
        if (bilan_clicked(round)) {
            show_bilan(round);
        }
    }
}

std::optional<RoadCommand> road_choice(Round& round) {
    disable_key_traps(round);
    Traps& traps = round.system.traps();
    const std::span<const RoadKey> keys =
        round.daily ? std::span<const RoadKey>{daily_keys} : std::span<const RoadKey>{road_keys};
    for (const RoadKey& key : keys) {
        traps.define(key.trap, key.flags, key.scan);
        traps.bind(key.trap,
                   [&round, command = key.command] { round.road_commands.push(command); });
        traps.enable(key.trap);
    }
    // A duel's end screen has no "Bilan": both players' screens and the session wait on it.
    if (!round.duel) {
        traps.read_typed([&round](char32_t character) {
            if (is_bilan_key(character)) {
                round.road_commands.push(RoadCommand::bilan);
            }
        });
    }
    // In a duel the session may end the wait first: the other chose "Retour", or left.
    const auto ended_by_session = [&round] {
        return round.duel && (round.duel->over || round.duel->next_round);
    };
    std::optional<RoadCommand> command;
    while (command != RoadCommand::encore && command != RoadCommand::retour &&
           !ended_by_session()) {
        if (command == RoadCommand::bilan) {
            show_bilan(round);
        }
        while (round.road_commands.empty() && !ended_by_session()) {
            if (round.duel) {
                round.system.device().wake_by(round.system.device().now() + duel_listen_interval);
                hear_referee(round);
                if (ended_by_session()) {
                    break;
                }
            }
            round.mouse = mouse_status(round.system);
            if (!round.duel && bilan_clicked(round)) {
                round.road_commands.push(RoadCommand::bilan);
            }
            for (const auto& [rule, button] : road_buttons_of(round)) {
                press_tracking(round.system, rule, round.mouse,
                               tracked_button(button, round, [&round](RoadCommand command) {
                                   round.road_commands.push(command);
                               }));
            }
        }
        command = round.road_commands.take();
    }
    for (const RoadKey& key : keys) {
        traps.disable(key.trap);
    }
    traps.read_typed({});
    return command;
}

void wait_for_encore_or_retour(Round& round) {
    if (road_choice(round) == RoadCommand::encore) {
        round.report.tell(encore_line);
    }
}

void show_bilan(Round& round) {
    round.system.run_program("bilan");
    Canvas& canvas = round.system.screen();
    hide_pointer(round.system);
    canvas.select_graphics_mode();
    draw_round_screen(canvas, round.puzzle.target, round.board);
    write_steps(canvas, round.board);
    draw_clock(canvas, round.seconds_shown, round.bar_shown);
    show_pointer(round.system);
    show_end_screen(round);
}

}  // namespace numerix
