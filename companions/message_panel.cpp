/*
 * Blanks lire's message panel, prints coloured text in it and ends a program on a file fault.
 * stop_with_report clears the five rows, prints its two lines through print_in_panel, writes the
 * fault to standard error and then throws ProgramFailure. Widths are counted in characters, not
 * bytes, so an accented letter takes one cell.
 */
#include "message_panel.h"

#include <iostream>
#include <string>

namespace numerix {

namespace {

// The leading part of a UTF-8 text that takes at most `columns` cells.
std::string_view cut_to_columns(std::string_view text, int columns) {
    std::size_t end = 0;
    // The limit is tested before a character is taken, so "approché" cut to 7 columns gives
    // "approch", not half of the two-byte "é".
    for (int cells = 0; end < text.size(); ++cells) {
        if (cells == columns) {
            return text.substr(0, end);
        }
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            ++end;  // continuation bytes of one character
        }
    }
    return text;
}

}  // namespace

void clear_panel_rows(Canvas& canvas) {
    const std::string blanks(panel_columns, ' ');
    for (int row : panel_text_rows) {
        canvas.text_position(row, panel_first_column);
        canvas.print(blanks);
    }
}

void print_in_panel(Canvas& canvas, int row, int column, std::string_view text, Colour colour) {
    // From column 61 this leaves 59 + 19 - 61 = 17 cells.
    const int room = panel_first_column + panel_columns - column;
    if (row < 0 || row >= static_cast<int>(panel_text_rows.size()) || room <= 0) {
        return;
    }
    canvas.set_colour(colour);
    canvas.text_position(panel_text_rows[static_cast<std::size_t>(row)], column);
    canvas.print(cut_to_columns(text, room));
}

void stop_with_report(System& system, std::string_view program, std::string_view first_line,
                      std::string_view second_line, const FileError& fault) {
    Canvas& canvas = system.screen();
    clear_panel_rows(canvas);
    print_in_panel(canvas, 1, 61, first_line, Colour::cyan);
    print_in_panel(canvas, 2, 61, second_line, Colour::cyan);
    std::cerr << program << ": " << fault.describe() << std::endl;
    throw ProgramFailure{fault};
}

}  // namespace numerix
