/*
 * Draws the record screen from finished figures, working out only positions and colours. Text is
 * placed by rows and columns counted from 1, shapes by pixels counted from 0, and several helpers
 * convert between the two. draw_bilan sets the order: page, panel, plates, then what stands on
 * them, since later drawing covers earlier. The chart takes its geometry from bar_column, so bars,
 * base line and day ticks move together.
 */
#include "screen.h"

#include <algorithm>
#include <string>

#include "gfx/cp850.h"
#include "toolkit/text_rows.h"

namespace numerix {

using namespace bilan_screen;

namespace {

constexpr int figure_label_column = 5;
// Labels start at column 5, so one must stay under 20 cells to leave a gap before its value.
constexpr int figure_value_column = 25;
constexpr int first_figure_row = 6;
constexpr int table_header_row = 5;

struct TableColumn {
    const char* heading;
    int last_column;  // values are right-aligned on the heading's last column
};
constexpr TableColumn large_column{"grands", 49};
constexpr TableColumn rounds_column{"parties", 58};
constexpr TableColumn exact_column{"exacts", 66};
constexpr TableColumn points_column{"points", 74};

// The key under the chart: a colour, the points it stands for, and where its swatch starts.
struct KeyEntry {
    int points;  // a number of points the entry stands for
    const char* words;
    int column;
};
// The number must lie in the range its words name, because the swatch takes its colour from
// bar_colour: 8 gives the yellow of 7 to 9. The words do not follow by themselves if the limits in
// bar_colour change.
constexpr KeyEntry key_entries[] = {
    {10, "10", 5}, {8, "7 à 9", 13}, {5, "5 à 6", 24}, {0, "moins de 5", 35}};

// Counts cells, not source bytes: an accented letter is one byte in code page 850 but two in
// UTF-8, which would push aligned text to the left.
int text_length(const std::string& text) {
    return static_cast<int>(to_cp850(text).size());
}

// A black plate framed in brown, as the deal screen's captions.
void draw_plate(Canvas& canvas, Rect plate) {
    canvas.filled_box(plate, Colour::black);
    // The frame lies one pixel outside the plate, so the black area keeps its full size.
    canvas.box(plate.grown(1), Colour::brown);
}

void print_right_aligned(Canvas& canvas, int row, int last_column, const std::string& text) {
    // The last column is itself filled, hence the + 1: "60 %" ending at column 66 starts at 63.
    print_at(canvas, row, last_column - text_length(text) + 1, text, Colour::white);
}

void draw_figures(Canvas& canvas, const Figures& figures) {
    draw_plate(canvas, figures_plate);
    print_at(canvas, table_header_row, figure_label_column, "vos parties", Colour::light_grey);
    const std::pair<const char*, std::string> lines[] = {
        {"parties jouées", std::to_string(figures.all.rounds)},
        {"réponses exactes",
         std::to_string(figures.all.exact) + " (" + exact_share(figures.all, " %") + ")"},
        {"points en moyenne", average_points(figures.all, ',')},
        {"secondes par exact", average_exact_seconds(figures, ',')},
        {"plus longue série", std::to_string(figures.longest_run)},
        {"série en cours", std::to_string(figures.current_run)},
    };
    int row = first_figure_row;
    for (const auto& [label, value] : lines) {
        print_at(canvas, row, figure_label_column, label, Colour::cyan);
        print_at(canvas, row, figure_value_column, value, Colour::white);
        ++row;
    }
}

void draw_large_table(Canvas& canvas, const Figures& figures) {
    draw_plate(canvas, table_plate);
    for (const TableColumn& column : {large_column, rounds_column, exact_column, points_column}) {
        const std::string heading = column.heading;
        print_at(canvas, table_header_row, column.last_column - text_length(heading) + 1, heading,
                 Colour::cyan);
    }
    for (std::size_t large = 0; large < large_value_kinds; ++large) {
        const RoundCount& count = figures.by_large[large];
        const int row = table_header_row + 1 + static_cast<int>(large);
        print_at(canvas, row, large_column.last_column - 2, std::to_string(large), Colour::cyan);
        print_right_aligned(canvas, row, rounds_column.last_column, std::to_string(count.rounds));
        print_right_aligned(canvas, row, exact_column.last_column, exact_share(count, " %"));
        print_right_aligned(canvas, row, points_column.last_column, average_points(count, ','));
    }
    if (figures.without_values > 0) {
        const std::string note =
            "hors tableau (anciennes) : " + std::to_string(figures.without_values);
        // Row 11, directly under the five table rows 6 to 10. It is aligned by hand because
        // print_right_aligned writes in white.
        print_at(canvas, table_header_row + 6, points_column.last_column - text_length(note) + 1,
                 note, Colour::light_grey);
    }
}

void draw_bar(Canvas& canvas, std::size_t round, int points) {
    const Rect column = bar_column(round);
    // 7 points make 70 pixels, from y 266 to 335 with both ends filled. More than 10 points stop
    // at 100 pixels, the room the chart has, and zero or fewer get the stub.
    const int height = points > 0 ? std::min(points, most_points) * point_height : stub_height;
    canvas.filled_box({column.left, column.bottom - height + 1, column.right, column.bottom},
                      bar_colour(points));
}

// A tick under each bar whose day is not the day of the bar before it, and the day written
// under the tick where it does not run into the day written before it.
void mark_days(Canvas& canvas, const std::vector<RecentRound>& recent) {
    constexpr int mark_columns = 5;
    int free_column = figure_label_column;
    for (std::size_t round = 0; round < recent.size(); ++round) {
        const std::optional<std::chrono::year_month_day>& day = recent[round].day;
        // Only the bar just before is compared, so a dated round after an undated one is marked
        // again even if its day was marked earlier.
        if (!day || (round > 0 && recent[round - 1].day == day)) {
            continue;
        }
        const Rect column = bar_column(round);
        const int centre = column.left + bar_width / 2;
        canvas.line({centre, base_line_y + 1}, {centre, tick_bottom}, Colour::light_grey);
        // Moves left by half the text's width, then rounds to the nearest cell and counts from 1.
        // With cells 8 pixels wide, the first bar's centre 59 gives (59 - 20 + 4) / 8 + 1 = 6.
        const int mark_column =
            (centre - mark_columns * cell_width / 2 + cell_width / 2) / cell_width + 1;
        // The tick is already drawn, so a day too close to the last one written loses its text but
        // not its tick.
        if (mark_column >= free_column) {
            print_at(canvas, day_row, mark_column, day_mark(*day), Colour::light_grey);
            // The extra 1 keeps a blank cell between two days: one written at column 6 fills 6 to
            // 10, and the next may start at 12.
            free_column = mark_column + mark_columns + 1;
        }
    }
}

void draw_key(Canvas& canvas) {
    constexpr int swatch_size = 12;
    // Turns the row counted from 1 into its top pixel, then centres the swatch in the row's
    // height.
    const int top = (key_row - 1) * cell_height + (cell_height - swatch_size) / 2;
    for (const KeyEntry& entry : key_entries) {
        const int left = (entry.column - 1) * cell_width + 2;
        canvas.filled_box({left, top, left + swatch_size - 1, top + swatch_size - 1},
                          bar_colour(entry.points));
        print_at(canvas, key_row, entry.column + 2, entry.words, Colour::light_grey);
    }
}

void draw_chart(Canvas& canvas, const Figures& figures) {
    draw_plate(canvas, chart_plate);
    // Gives the number of rounds held, so a short record says 5 rather than 30.
    print_at(canvas, 13, figure_label_column,
             "points des " + std::to_string(figures.recent.size()) + " dernières parties",
             Colour::cyan);
    for (std::size_t round = 0; round < figures.recent.size(); ++round) {
        draw_bar(canvas, round, figures.recent[round].points);
    }
    // Spans the places of all 30 bars, x 48 to 591, however few rounds there are, one pixel below
    // the bars' lowest row.
    canvas.line({bar_column(0).left - 4, base_line_y},
                {bar_column(recent_round_count - 1).right + 4, base_line_y}, Colour::dark_grey);
    mark_days(canvas, figures.recent);
    draw_key(canvas);
}

void draw_no_round(Canvas& canvas) {
    constexpr int row = 14;
    constexpr const char* words = "aucune partie jouée";
    // The number of letters and spaces in `words`, counted by hand so that it can be a constant;
    // it must change with them, or the plate no longer fits the text.
    constexpr int length = 19;
    const int left = (text_columns - length) / 2 * cell_width;
    draw_plate(canvas, {left - 12, (row - 1) * cell_height - 8, left + length * cell_width + 11,
                        row * cell_height + 7});
    print_centred(canvas, row, words, Colour::cyan);
}

}  // namespace

// Tested from the top down, so each step needs only its lower limit. Points above 10 share the
// colour of 10, and negative ones that of 0.
Colour bar_colour(int points) {
    if (points >= 10) {
        return Colour::light_green;
    }
    if (points >= 7) {
        return Colour::yellow;
    }
    return points >= 5 ? Colour::brown : Colour::light_red;
}

void draw_bilan(Canvas& canvas, const Figures& figures) {
    // Must come first, as it clears the page; the panel follows before the plates, which it would
    // otherwise cover.
    canvas.select_graphics_mode();
    print_centred(canvas, title_row, "bilan de vos parties", Colour::cyan);
    raised_button(canvas, LabelRule::centred, panel, {Colour::dark_grey, Colour::dark_grey});
    if (figures.all.rounds == 0) {
        draw_no_round(canvas);
    } else {
        draw_figures(canvas, figures);
        draw_large_table(canvas, figures);
        draw_chart(canvas, figures);
    }
    // Stands apart from the choice above, so skipped lines are also told when no round could be
    // read.
    if (figures.skipped_lines > 0) {
        print_centred(canvas, skipped_row,
                      "lignes illisibles : " + std::to_string(figures.skipped_lines),
                      Colour::yellow);
    }
    print_centred(canvas, bottom_row, "un clic ou une touche pour continuer", Colour::light_grey);
}

}  // namespace numerix
