#pragma once
// The round's screen: where everything is, and the drawings the commands and the clock make.
//
//   the board (dark grey, left)        the number to reach in large digits, the six places on
//                                      value tiles with their keypad digit under each, the four
//                                      operator buttons, and the message display
//   the side panel (dark grey, right)  the clock (seconds in large digits over a bar) and the
//                                      "Annuler" and "Valider" buttons
//   above the board (black)            the "Indice" button, and on the end screen "Bilan"
//   the step panel (black, ruled)      one step a row, as "calcul.exe" writes them

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "board.h"
#include "gfx/canvas.h"
#include "toolkit/button_table.h"
#include "toolkit/buttons.h"
#include "toolkit/screen_regions.h"

namespace numerix {

namespace jeu_screen {

constexpr Rect board{24, 100, 436, 440};
constexpr Rect side_panel{460, 38, 616, 257};
// The step panel is the message panel of the other programs, its frame one pixel outside it.
constexpr Rect step_panel = message_panel;
constexpr Rect step_panel_outline{step_panel.left - 1, step_panel.top - 1, step_panel.right + 1,
                                  step_panel.bottom + 1};
constexpr std::array<int, 4> step_panel_rules{295, 327, 359, 391};
constexpr std::array<int, 5> step_rows{18, 20, 22, 24, 26};
constexpr int step_column = 59;
constexpr int step_columns = 19;

constexpr Point target_corner{158, 120};

// Place k (0 to 5): its tile, and where its number and its keypad digit are drawn from.
constexpr Point first_tile{58, 212};
constexpr int tile_step = 60;
constexpr Point number_offset{17, 6};
constexpr Point key_digit_offset{18, 31};
constexpr Point tile_corner(int place) {
    return first_tile + Point{place * tile_step, 0};
}
// A left release here chooses the place.
Rect place_hit(int place);

// Operator k (0 to 3: + - x /), under places 2 to 5.
constexpr Rect operator_frame(int k) {
    return button_frame(115 + 60 * k, 284, 48, 32);
}
constexpr Point operator_icon_offset{19, 11};
constexpr Rect annuler_frame = button_frame(490, 150, 100, 30);
constexpr Rect valider_frame = button_frame(490, 190, 100, 30);
// "Indice", on the black above the board's right end, its word on the text grid.
constexpr Rect indice_frame = button_frame(365, 43, 68, 24);
constexpr int indice_row = 4;
constexpr int indice_column = 48;
// "Bilan", on the end screen only, left of "Indice" in its look.
constexpr Rect bilan_frame = button_frame(289, 43, 68, 24);
constexpr int bilan_column = 39;

// The message display: a black box framed in brown, one text row.
constexpr Rect message_box{100, 380, 363, 403};
constexpr int message_row = 25;
constexpr int message_column = 14;
constexpr int message_columns = 32;

// The clock display: the seconds left in large digits over a bar that shrinks with them.
constexpr Rect clock_box{472, 50, 604, 126};
constexpr int clock_digit_scale = 3;
constexpr int clock_digits_top = 58;
constexpr Rect clock_bar{480, 104, 596, 115};  // the outline; the bar fills its inside
// The last seconds: the clock turns red and a tone sounds as they begin.
constexpr int last_seconds = 10;

// Under the board on the end screen: how to go on.
constexpr int dismissal_row = 29;

}  // namespace jeu_screen

// The button look of the operators and of the two word buttons; ink 8 marks them unusable.
constexpr ButtonLook operator_look{Colour::brown, Colour::yellow};
constexpr ButtonLook word_look{Colour::blue, Colour::cyan};
// A word printed on the text grid paints its cells black around it, so its button is black, as
// the deal screen's word buttons are.
constexpr ButtonLook indice_look{Colour::black, Colour::cyan};

// Whole screens.
void draw_round_screen(Canvas& canvas, int target, const Board& board);

// One place as the board holds it, framed in yellow when chosen.
void draw_place(Canvas& canvas, int place, std::optional<std::int64_t> number, bool chosen);
// The operator buttons' frames: yellow around the chosen one.
void mark_operator(Canvas& canvas, std::optional<Operation> chosen);
void draw_operator_label(Canvas& canvas, int k);
// "Indice" in the current colour, the ink the button left.
void draw_indice_label(Canvas& canvas);
// The button raised in `look`: indice_look in a round, its ink dark grey at its end.
void draw_indice_button(Canvas& canvas, ButtonLook look);
// A step as "calcul.exe" writes it, without its blanks when that is too wide for a panel row.
std::string step_in_panel(const Step& step);
// The steps played so far, one a row.
void write_steps(Canvas& canvas, const Board& board);
// One line in the message display, in cyan (or yellow for a refusal), centred.
void show_message(Canvas& canvas, std::string_view text, Colour colour);

// The clock display with `seconds` left and a bar `bar_pixels` long (red in the last seconds).
void draw_clock(Canvas& canvas, int seconds, int bar_pixels);
// The bar's length in pixels with `left` of `allowed` to go, rounded up, and the time left at
// which it is next a pixel shorter.
int clock_bar_length(std::chrono::nanoseconds left, std::chrono::nanoseconds allowed);
std::chrono::nanoseconds clock_bar_shortens_at(std::chrono::nanoseconds left,
                                               std::chrono::nanoseconds allowed);

}  // namespace numerix
