/*
 * Takes the browser from its first screen to its end. run_lire draws the screen once, then
 * alternates browser_restart and polling_loop for as long as the loop answers restart, and
 * finishes with end_of_program. Each restart reads the data again, choosing the starting number
 * and counting before it prints the count, and shows the pointer only when the drawing is done.
 */
#include <utility>

#include "lire_state.h"
#include "screen.h"
#include "toolkit/glyphs.h"

namespace numerix {

using namespace lire_screen;

// The default run_program captures this, so the object must stay at its address while the callable
// is in use. Inside the lambda, this->system is needed because plain system would name the
// constructor's parameter.
LireState::LireState(System& system, DataSet& data)
    : system(system),
      data(data),
      run_program([this](std::string_view name) { this->system.run_program(name); }) {}

void run_lire(LireState& state) {
    draw_start_up_screen(state);
    do {
        browser_restart(state);
    } while (polling_loop(state) == LoopEnd::restart);
    end_of_program(state);
}

void draw_start_up_screen(LireState& state) {
    Canvas& canvas = state.system.screen();
    canvas.select_graphics_mode();
    draw_layout(canvas);
}

void browser_restart(LireState& state) {
    Canvas& canvas = state.system.screen();
    panel_label(canvas, jouer_anchor, Colour::dark_grey, jouer_label);

    state.current_number = start_number(state);
    canvas.set_colour(Colour::cyan);
    canvas.text_position(number_row, number_column);
    canvas.print("fichier n°");
    canvas.print_padded(state.current_number);
    // The blanks wipe digits left by a longer number, as when 10 gives way to 9.
    canvas.print("  ");

    counting_pass(state);
    if (state.highest_number == 0) {
        canvas.text_position(number_row, number_column);
        // Twelve blanks cover "fichier n° 1": ten characters of text, a space and the digit.
        canvas.print("            ");
    }
    canvas.set_colour(Colour::cyan);
    print_count_text(canvas, state.highest_number);

    set_up_traps(state);
    show_pointer(state.system);
}

// Picks the lowest number above state.after, else the lowest of all, else 1. With records 2, 5 and
// 9, an after of 5 gives 9 and an after of 9 wraps to 2. The records may come in any order.
int start_number(LireState& state) {
    if (!state.after) {
        return 1;
    }
    // Reading it also empties it, so the following restart begins at 1 unless it is set again.
    const int after = *std::exchange(state.after, std::nullopt);
    std::vector<Record> records;
    {
        Traps::Hold hold{state.system.traps()};
        records = state.system.check(state.data.records());
    }
    int next = 0;
    int first = 0;
    for (const Record& record : records) {
        // Zero means "none found yet" in next and first, so only positive numbers may take part.
        if (record.number <= 0) {
            continue;
        }
        if (record.number > after && (next == 0 || record.number < next)) {
            next = record.number;
        }
        if (first == 0 || record.number < first) {
            first = record.number;
        }
    }
    return next != 0 ? next : first != 0 ? first : 1;
}

void counting_pass(LireState& state) {
    Traps::Hold hold{state.system.traps()};
    state.highest_number = state.system.check(state.data.highest_number());
}

namespace {

// The three lines of the count text; a null first text stands for the number in three columns.
struct CountText {
    const char* first;
    int first_column;
    const char* second;
    int second_column;
    const char* third;
    int third_column;
};

constexpr CountText none_saved{"aucun", 65, "fichier", 64, "enregistré", 63};
constexpr CountText one_saved{"1", 68, "fichier", 65, "enregistré", 64};
constexpr CountText a_few_saved{nullptr, 66, "fichiers", 65, "enregistrés", 64};
constexpr CountText many_saved{nullptr, 66, "fichiers", 64, "enregistrés", 63};

const CountText& count_text_for(int highest_number) {
    if (highest_number == 0) {
        return none_saved;
    }
    if (highest_number == 1) {
        return one_saved;
    }
    // From 10 on, the two lower lines start one column further left: 9 puts "fichiers" at column
    // 65, 10 at column 64.
    return highest_number <= 9 ? a_few_saved : many_saved;
}

}  // namespace

// Sets no colour, so the caller chooses it beforehand.
void print_count_text(Canvas& canvas, int highest_number) {
    const CountText& text = count_text_for(highest_number);
    canvas.text_position(20, text.first_column);
    if (text.first != nullptr) {
        canvas.print(text.first);
    } else {
        canvas.print_three_columns(highest_number);
    }
    canvas.text_position(22, text.second_column);
    canvas.print(text.second);
    canvas.text_position(24, text.third_column);
    canvas.print(text.third);
}

}  // namespace numerix
