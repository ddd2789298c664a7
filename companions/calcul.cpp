/*
 * Solves the handed-over puzzle, saves the result, then shows it. Both file texts are written
 * before the panel is touched, so a failed write ends in a report instead of an answer on the
 * screen. One Answer feeds both the file and the panel.
 */
#include "calcul.h"

#include <algorithm>

#include "data/data_set.h"
#include "hand_over.h"
#include "message_panel.h"
#include "platform/number_text.h"

namespace numerix {

namespace {

// "25 x 4 = 100", or without blanks when that is too wide for the panel.
std::string step_in_panel(const Step& step) {
    std::string text = step_text(step);
    // Dropping the blanks shortens "25 x 4 = 100" from 12 characters to 8.
    if (static_cast<int>(text.size()) > panel_columns) {
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    }
    return text;
}

}  // namespace

void write_answer_in_panel(Canvas& canvas, const Answer& answer) {
    clear_panel_rows(canvas);
    int row = 0;
    if (answer.steps.empty()) {
        print_in_panel(canvas, row++, panel_first_column, std::to_string(answer.result),
                       Colour::white);
    }
    for (const Step& step : answer.steps) {
        print_in_panel(canvas, row++, panel_first_column, step_in_panel(step), Colour::white);
    }
    if (answer.exact) {
        return;
    }
    // After the steps, row is the first free one. When the panel is full the word goes to the note
    // row of the record area, which draw_record_picture clears for the next draw.
    if (row < static_cast<int>(panel_text_rows.size())) {
        print_in_panel(canvas, row, panel_first_column, "approché", Colour::cyan);
    } else {
        canvas.set_colour(Colour::cyan);
        canvas.text_position(record_area_note_row, record_area_note_column);
        canvas.print("approché");
    }
}

std::string solution_file_text(const Answer& answer) {
    std::string text;
    for (const Step& step : answer.steps) {
        // The operation's value is itself the character written. Starting from a string makes each
        // character join the text instead of being added as a number.
        text += compact_form(step.left) + ',' + static_cast<char>(step.operation) + ',' +
                compact_form(step.right) + ',' + compact_form(step.result) + line_end;
    }
    return text;
}

std::string solution_count_file_text(std::int64_t count) {
    return compact_form(count) + line_end;
}

void calcul(System& system, const std::filesystem::path& folder) {
    const Puzzle puzzle = handed_puzzle_or_stop(system, "calcul.exe", folder);
    Solver solver;
    const Answer answer = solver.best_answer(puzzle);
    const std::int64_t count = solver.count_solutions(puzzle);
    const Status written = DataSet(folder).write_solutions(solution_file_text(answer),
                                                           solution_count_file_text(count));
    if (!written) {
        stop_with_report(system, "calcul.exe", "solution", "non enregistrée", written.error());
    }
    write_answer_in_panel(system.screen(), answer);
}

}  // namespace numerix
