#pragma once
// Where "affiche.exe" and "calcul.exe" may draw on lire's screen (the record area and the
// message panel of screen_regions.h), and how they end on a fault.
//
// lire rules the message panel with four grid lines at y 295, 327, 359 and 391 into five rows.
// Text rows 18, 20, 22, 24 and 26 each fall inside one of them, and columns 59 to 77 inside the
// panel, so text printed there never touches the grid lines or the frame.

#include <array>
#include <string_view>

#include "gfx/geometry.h"
#include "runtime/system.h"
#include "toolkit/screen_regions.h"

namespace numerix {

// A short word under the value tiles ("approché" when five steps fill the panel), at most
// `record_area_note_columns` long; affiche.exe wipes it when it draws the draw again.
constexpr int record_area_note_row = 20;
constexpr int record_area_note_column = 26;
constexpr int record_area_note_columns = 8;

constexpr std::array<int, 5> panel_text_rows{18, 20, 22, 24, 26};
constexpr int panel_first_column = 59;
constexpr int panel_columns = 19;

// Blanks over the five text rows of the panel.
void clear_panel_rows(Canvas& canvas);

// `text` in row `row` (0 to 4) of the panel from `column` (59 to 77), cut at the panel's edge.
void print_in_panel(Canvas& canvas, int row, int column, std::string_view text, Colour colour);

// The report of a fault that ends the program: a short message in the panel (text rows 20 and
// 22 from column 61, in cyan), the fault in plain words on standard error, and exit status 1.
[[noreturn]] void stop_with_report(System& system, std::string_view program,
                                   std::string_view first_line, std::string_view second_line,
                                   const FileError& fault);

}  // namespace numerix
