/*
 * Solves the handed-over draw, files the best answer and the number of solutions, and shows the
 * answer in the message panel. calcul reads the draw, lets one Solver do both searches, writes the
 * files and only then turns to the panel, so an answer on the screen has already been filed. A
 * draw that cannot be read or a file that cannot be written goes to stop_with_report, which must
 * not return: the code after it relies on success.
 */
#include "calcul.h"

#include <algorithm>

#include "data/data_set.h"
#include "hand_over.h"
#include "message_panel.h"
#include "platform/number_text.h"
#include "platform/text_file.h"

namespace numerix {

namespace {

// "25 x 4 = 100", or without blanks when that is too wide for the panel.
std::string step_in_panel(const Step& step) {
    std::string text = step_text(step);
    // "25 x 4 = 100" takes 12 columns and "25x4=100" only 8. A step still too wide without its
    // blanks is passed on uncut.
    if (static_cast<int>(text.size()) > panel_columns) {
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    }
    return text;
}

Status write_whole_file(const std::filesystem::path& path, const std::string& text) {
    Result<OutputFile> file = OutputFile::create(path);
    if (!file) {
        return file.error();
    }
    if (Status written = file->write(text); !written) {
        return written;
    }
    // The result of closing is passed on too, because buffered text may fail to reach the disk
    // only then.
    return file->close();
}

}  // namespace

void write_answer_in_panel(Canvas& canvas, const Answer& answer) {
    clear_panel_rows(canvas);
    int row = 0;
    // No steps means that the result is one of the values as it stands, so the number alone takes
    // the first row.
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
    // row is now the first one after the steps. When the steps have used every row of the panel,
    // the word goes to the note line of the record area, which draw_record_picture clears for the
    // next draw.
    if (row < static_cast<int>(panel_text_rows.size())) {
        print_in_panel(canvas, row, panel_first_column, "approché", Colour::cyan);
    } else {
        canvas.set_colour(Colour::cyan);
        canvas.text_position(record_area_note_row, record_area_note_column);
        canvas.print("approché");
    }
}

// One line for each step, in the order of calculation, with four fields parted by commas: left
// number, operation, right number, result. An answer without steps gives an empty file.
std::string solution_file_text(const Answer& answer) {
    std::string text;
    for (const Step& step : answer.steps) {
        text += compact_form(step.left) + ',' + static_cast<char>(step.operation) + ',' +
                compact_form(step.right) + ',' + compact_form(step.result) + line_end;
    }
    return text;
}

std::string solution_count_file_text(std::int64_t count) {
    return compact_form(count) + line_end;
}

Status write_solution_files(const std::filesystem::path& folder, const Answer& answer,
                            std::int64_t solution_count) {
    // The count is written only after the solution file has been written and closed without error;
    // the first failure is the one reported.
    if (Status written = write_whole_file(folder / data_file::solution, solution_file_text(answer));
        !written) {
        return written;
    }
    return write_whole_file(folder / data_file::solution_count,
                            solution_count_file_text(solution_count));
}

void calcul(System& system, const std::filesystem::path& folder) {
    Result<HandedDraw> handed = read_handed_draw(folder);
    if (!handed) {
        // Asked only after reading has failed, to choose between "introuvable" for no file and
        // "illisible" for one that is there but cannot be used.
        const bool missing = !std::filesystem::exists(folder / data_file::hand_over);
        stop_with_report(system, "calcul.exe", "fichier ch.dat",
                         missing ? "introuvable" : "illisible", handed.error());
    }
    Solver solver;
    const Answer answer = solver.best_answer(handed->draw);
    const std::int64_t count = solver.count_solutions(handed->draw);
    if (Status written = write_solution_files(folder, answer, count); !written) {
        stop_with_report(system, "calcul.exe", "solution", "non enregistrée", written.error());
    }
    write_answer_in_panel(system.screen(), answer);
}

}  // namespace numerix
