#pragma once
// The text forms in which numbers reach the screen and the data files. Every writer of the suite
// goes through these, so a number prints the same on the text grid and in a file.
//
//   padded form    sign position (" " or "-"), digits, one blank:   7 -> " 7 ",  -12 -> "-12 "
//   compact form   digits only (and "-"), no blanks:                7 -> "7"
//   three columns  right-aligned in three columns ("###"):          7 -> "  7", 123 -> "123";
//                  a number wider than three columns is written whole
//
// Lines of the data files end with CR LF. A zone separator pads with blanks to the start of the
// next 14-column print zone (columns 1, 15, 29 ...); a join separator adds nothing.

#include <cstddef>
#include <string>

namespace numerix {

constexpr std::size_t print_zone_width = 14;
constexpr const char* line_end = "\r\n";

std::string padded_form(long number);
std::string compact_form(long number);
std::string three_columns_form(long number);
// The same forms appended to `text`, for writers that build whole files.
void append_padded_form(std::string& text, long number);
void append_compact_form(std::string& text, long number);

// Blanks that take a line of `line_length` characters to the start of the next print zone:
// always at least one, so two numbers never touch.
std::string zone_separator(std::size_t line_length);
std::size_t zone_separator_width(std::size_t line_length);

}  // namespace numerix
