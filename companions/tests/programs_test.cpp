// "affiche.exe" and "calcul.exe" in process: each draws on a page that looks like lire's screen
// after a show, and must leave every pixel and text cell outside the record area and the message
// panel as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "companions/affiche.h"
#include "companions/calcul.h"
#include "companions/message_panel.h"
#include "data/data_set.h"
#include "runtime/system.h"
#include "testing/in_process/scripted_device.h"
#include "testing/temp_folder.h"

namespace numerix {
namespace {

using testing::TempFolder;

constexpr int panel_grid_lines[] = {295, 327, 359, 391};

// lire's screen as a show leaves it in mode 1: a magenta stand-in for everything lire drew, the
// record area cleared to dark grey, the message panel cleared and ruled, and the text grid marked
// everywhere with "#" so that a changed cell shows.
void draw_lire_screen(Canvas& canvas) {
    canvas.filled_box({0, 0}, {639, 479}, Colour::magenta);
    canvas.filled_box(record_area, Colour::dark_grey);
    canvas.filled_box(message_panel, Colour::black);
    for (int y : panel_grid_lines) {
        canvas.line({456, y}, {620, y}, Colour::dark_grey);
    }
    // The cells are written straight into the page, not printed, so the pixels drawn above stay as
    // they are.
    for (auto& row : canvas.page().text) {
        for (TextCell& cell : row) {
            cell = {'#', 5};
        }
    }
}

// A page in lire's state together with the System that draws on it. The device is declared before
// the system because the system is built on it, and `before` is copied once the page is drawn, so
// later differences come from the program under test.
struct Screen {
    ScriptedDevice device;
    System system{device};
    std::unique_ptr<PageMemory> before = std::make_unique<PageMemory>();

    Screen() {
        draw_lire_screen(system.screen());
        std::copy(&device.page().pixels[0][0],
                  &device.page().pixels[0][0] + page_width * page_height, &before->pixels[0][0]);
        std::copy(&device.page().text[0][0], &device.page().text[0][0] + text_rows * text_columns,
                  &before->text[0][0]);
    }

    const PageMemory& page() { return device.page(); }
    std::uint8_t pixel(Point p) { return page().at(p); }

    // The text the program left in one row, columns `first` to `last`.
    std::string text(int row, int first, int last) {
        // Rows and columns count from 1 as on the canvas, the array from 0. A character above 127
        // comes back as its single code page byte, not as UTF-8.
        std::string s;
        for (int column = first; column <= last; ++column) {
            s += static_cast<char>(page().text[row - 1][column - 1].character);
        }
        return s;
    }
};

bool cell_inside(int row, int column, const Rect& region) {
    // The cell's pixel rectangle, edges included. With cells 16 high, row 20 covers y 304 to 319,
    // between the grid lines at 295 and 327. A cell that only partly overlaps the region counts as
    // outside.
    const Rect cell{(column - 1) * cell_width, (row - 1) * cell_height, column * cell_width - 1,
                    row * cell_height - 1};
    return cell.left >= region.left && cell.right <= region.right && cell.top >= region.top &&
           cell.bottom <= region.bottom;
}

// Every pixel and text cell outside the two regions as lire left it, and lire's grid lines
// still in place.
void expect_only_regions_changed(Screen& screen) {
    int changed_outside = 0;
    for (int y = 0; y < page_height; ++y) {
        for (int x = 0; x < page_width; ++x) {
            const Point p{x, y};
            // Changes inside the two regions pass unseen here; what belongs there is for each test
            // to check.
            if (!record_area.contains(p) && !message_panel.contains(p) &&
                screen.page().at(p) != screen.before->at(p)) {
                ADD_FAILURE_AT(__FILE__, __LINE__) << "pixel (" << x << ", " << y << ") changed";
                // Gives up after the sixth pixel reported, so that a wholly repainted page does
                // not flood the output. The text cells and grid lines are then not checked.
                if (++changed_outside > 5) {
                    return;
                }
            }
        }
    }
    for (int row = 1; row <= text_rows; ++row) {
        for (int column = 1; column <= text_columns; ++column) {
            const TextCell& cell = screen.page().text[row - 1][column - 1];
            const bool inside =
                cell_inside(row, column, record_area) || cell_inside(row, column, message_panel);
            // The colour is compared too, so printing a "#" over the mark in another colour still
            // shows.
            if (!inside && (cell.character != '#' || cell.colour != 5)) {
                ADD_FAILURE() << "text cell row " << row << " column " << column << " changed";
                return;
            }
        }
    }
    // The grid lines lie inside the panel, where the pixel loop above lets changes through, so
    // they need a check of their own. It runs from edge to edge of message_panel, so
    // draw_lire_screen must rule the lines over that full width.
    for (int y : panel_grid_lines) {
        for (int x = message_panel.left; x <= message_panel.right; ++x) {
            ASSERT_EQ(screen.pixel({x, y}), index_of(Colour::dark_grey)) << "grid line " << y;
        }
    }
}

// Builds a hand-over from the target's three digits and the six values; what is not set here keeps
// the defaults of HandOver.
HandOver hand_over_of(std::array<int, 3> digits, std::array<int, 6> values,
                      HandOverMode mode = HandOverMode::first_showing) {
    HandOver h;
    h.record.digits = digits;
    std::copy(values.begin(), values.end(), h.record.values.begin());
    h.mode = mode;
    return h;
}

void write_ch_dat(const TempFolder& folder, const HandOver& hand_over) {
    // A failed ASSERT in a helper leaves only the helper: the test is marked failed but carries on
    // without a usable "ch.dat".
    ASSERT_TRUE(DataSet(folder.path()).write_hand_over(hand_over).ok());
}

TEST(Affiche, shows_the_draw_inside_the_record_area_and_the_panel) {
    TempFolder folder;
    write_ch_dat(folder, hand_over_of({3, 5, 7}, {25, 5, 3, 100, 75, 2}));
    Screen screen;
    affiche(screen.system, folder.path());

    expect_only_regions_changed(screen);
    // "Nombre" starts in column 60 and the target ends in column 72, its three digits in 70 to 72.
    EXPECT_EQ(screen.text(18, 60, 72), "Nombre    357");
    // The values stand three to a row, each right-aligned in four columns: 25 ends in column 64, 5
    // in column 68 and 3 in column 72.
    EXPECT_EQ(screen.text(22, 61, 72), "  25   5   3");
    EXPECT_EQ(screen.text(24, 61, 72), " 100  75   2");
    // Six blue tiles under the target, and the target's black cells outlined in brown.
    for (int k = 0; k < 6; ++k) {
        // Samples one point near the top of each tile, 60 pixels apart: x is 78 for the first and
        // 378 for the sixth, y is 253.
        EXPECT_EQ(screen.pixel({58 + 60 * k + 20, 250 + 3}), index_of(Colour::blue)) << k;
    }
    EXPECT_EQ(screen.pixel({158, 130}), index_of(Colour::brown));
    EXPECT_EQ(screen.pixel({160, 132}), index_of(Colour::black));
}

TEST(Affiche, draws_the_same_picture_again_in_mode_2) {
    TempFolder folder;
    write_ch_dat(folder, hand_over_of({1, 0, 4}, {1, 1, 10, 10, 50, 9}));
    Screen screen;
    affiche(screen.system, folder.path());
    // Only the pixels are kept, as the comparison below is of the picture; the text grid is
    // checked apart.
    const auto first = std::make_unique<PageMemory>();
    std::copy(&screen.page().pixels[0][0], &screen.page().pixels[0][0] + page_width * page_height,
              &first->pixels[0][0]);

    // calcul.exe may have left "approché" under the tiles in between: it goes.
    screen.system.screen().set_colour(Colour::cyan);
    screen.system.screen().text_position(record_area_note_row, record_area_note_column);
    screen.system.screen().print("approché");
    write_ch_dat(folder, hand_over_of({1, 0, 4}, {1, 1, 10, 10, 50, 9}, HandOverMode::shown_again));
    affiche(screen.system, folder.path());
    // Compares the whole page, so a single pixel left over from "approché" fails the test.
    EXPECT_TRUE(std::equal(&first->pixels[0][0], &first->pixels[0][0] + page_width * page_height,
                           &screen.page().pixels[0][0]));
    // The zero in the middle must survive: digits 1, 0 and 4 read as 104.
    EXPECT_EQ(screen.text(18, 70, 72), "104");
}

TEST(Calcul, shows_the_steps_and_writes_the_solution_files) {
    TempFolder folder;
    write_ch_dat(folder, hand_over_of({2, 4, 0}, {8, 5, 5, 4, 2, 75}));
    Screen screen;
    calcul(screen.system, folder.path());

    expect_only_regions_changed(screen);
    // The expected steps come from the same solver calcul.exe relies on, so this test is about
    // showing and saving them, not about which steps are best. It needs best_answer to give the
    // same steps for the same draw.
    const Answer answer = best_answer({{8, 5, 5, 4, 2, 75}, 240});
    ASSERT_TRUE(answer.exact);
    std::string expected_sol;
    for (std::size_t i = 0; i < answer.steps.size(); ++i) {
        const std::string step = step_text(answer.steps[i]);
        // Six values allow at most five steps, since each step uses two numbers and leaves one, so
        // `i` stays within the five panel rows. A step of 12 characters is read from columns 59 to
        // 70.
        EXPECT_EQ(screen.text(panel_text_rows[i], 59, 58 + static_cast<int>(step.size())), step);
    }
    EXPECT_EQ(folder.read("sol.dat"), solution_file_text(answer));
    EXPECT_EQ(folder.read("sol2.dat"),
              std::to_string(count_solutions({{8, 5, 5, 4, 2, 75}, 240})) + "\r\n");
}

TEST(Calcul, solution_files_hold_compact_steps_and_the_count) {
    const Answer answer{
        {{25, Operation::multiply, 4, 100}, {100, Operation::add, 3, 103}}, 103, true};
    EXPECT_EQ(solution_file_text(answer), "25,x,4,100\r\n100,+,3,103\r\n");
    // When the target is already one of the values there is no step, and the file is empty rather
    // than holding a blank line.
    EXPECT_EQ(solution_file_text(Answer{{}, 75, true}), "");
    EXPECT_EQ(solution_count_file_text(37), "37\r\n");
}

TEST(Calcul, marks_an_answer_that_is_not_exact) {
    struct Case {
        std::array<int, 3> digits;
        std::array<int, 6> values;
        int word_row;  // where "approché" goes
        int word_column;
    };
    // The word has two places: under the tiles when the steps take all five panel rows, and in the
    // panel itself when there is room.
    const Case cases[] = {
        // 999 is out of reach of six 1s: (1 + 1 + 1) x (1 + 1 + 1) in five steps fills the panel.
        {{9, 9, 9}, {1, 1, 1, 1, 1, 1}, 20, 26},
        // 0 needs no step: the nearest is 1 itself.
        {{0, 0, 0}, {1, 2, 3, 4, 5, 6}, 20, 59},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        write_ch_dat(folder, hand_over_of(c.digits, c.values));
        Screen screen;
        calcul(screen.system, folder.path());
        expect_only_regions_changed(screen);
        // "é" is one cell, code page 850's 130.
        const std::string word = screen.text(c.word_row, c.word_column, c.word_column + 7);
        EXPECT_EQ(word, std::string("approch") + static_cast<char>(130));
    }
}

TEST(Calcul, a_step_too_wide_for_the_panel_loses_its_blanks_then_its_end) {
    struct Case {
        Step step;
        const char* row_text;  // columns 59 to 77
    };
    // The panel holds 19 characters. The first step fits exactly with its blanks; the second would
    // take 23 and takes 19 without them; the third still takes 27 without them and is cut. Its
    // result is also too large for 32 bits.
    const Case cases[] = {
        {{16875, Operation::subtract, 100, 16775}, "16875 - 100 = 16775"},
        {{123456, Operation::multiply, 100, 12345600}, "123456x100=12345600"},
        {{12345678, Operation::multiply, 10000, 123456780000}, "12345678x10000=1234"},
    };
    for (const Case& c : cases) {
        Screen screen;
        // Called with a ready-made answer, so neither "ch.dat" nor the solver has to produce steps
        // this wide.
        write_answer_in_panel(screen.system.screen(), Answer{{c.step}, c.step.result, true});
        expect_only_regions_changed(screen);
        EXPECT_EQ(screen.text(18, 59, 77), c.row_text);
    }
}

TEST(Calcul, a_missing_or_malformed_hand_over_is_reported_in_the_panel) {
    struct Case {
        const char* name;
        const char* ch_dat;  // nullptr: no file
        const char* second_line;
    };
    // Only an absent file is "introuvable". One that breaks off after two lines and a longer one
    // whose values are no draw are both "illisible".
    const Case cases[] = {
        {"missing", nullptr, "introuvable"},
        {"cut short", "25\r\n5\r\n", "illisible"},
        {"not a draw",
         "13\r\n5\r\n3\r\n100\r\n75\r\n2\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
         "0,0,0,0,0\r\n0,0,0,0,0\r\n0,0,0,0,0\r\n3,5,7,1,11\r\n",
         "illisible"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        if (c.ch_dat != nullptr) {
            folder.write("ch.dat", c.ch_dat);
        }
        // Both programs must report the same fault in the same way. Each gets a fresh screen, so
        // the report of the first cannot pass for that of the second.
        for (auto program : {calcul, affiche}) {
            Screen screen;
            EXPECT_THROW(program(screen.system, folder.path()), ProgramFailure);
            expect_only_regions_changed(screen);
            EXPECT_EQ(screen.text(20, 61, 74), "fichier ch.dat");
            // The end column follows the word's length: "introuvable" is read from columns 61 to
            // 71, "illisible" from 61 to 69.
            EXPECT_EQ(screen.text(22, 61, 60 + static_cast<int>(std::string(c.second_line).size())),
                      c.second_line);
        }
        // A run that fails on its input must not leave a solution behind.
        EXPECT_FALSE(folder.contains("sol.dat"));
    }
}

TEST(Calcul, a_solution_file_that_cannot_be_written_is_reported_in_the_panel) {
    TempFolder folder;
    write_ch_dat(folder, hand_over_of({3, 5, 7}, {25, 5, 3, 100, 75, 2}));
    std::filesystem::create_directory(folder / "sol.dat");  // not a file: creating it fails
    Screen screen;
    EXPECT_THROW(calcul(screen.system, folder.path()), ProgramFailure);
    expect_only_regions_changed(screen);
    EXPECT_EQ(screen.text(20, 61, 68), "solution");
    // Blanks, not the "#" of draw_lire_screen, are expected: stop_with_report clears the five rows
    // before it prints.
    EXPECT_EQ(screen.text(18, 59, 77), std::string(19, ' '));  // no steps shown as if saved
}

}  // namespace
}  // namespace numerix
