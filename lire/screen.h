#pragma once
// The browser's screen: its regions, the frames of its eight buttons and the few drawings that
// several commands share.

#include "platform/canvas.h"
#include "toolkit/buttons.h"

namespace numerix {

using LabelGlyph = void (*)(Canvas&);

namespace lire_screen {
// The message panel: count text and messages on text rows 20, 22 and 24 from column 61.
constexpr Point message_panel_first{457, 266};
constexpr Point message_panel_second{619, 420};
constexpr Point message_outline_first{456, 267};
constexpr Point message_outline_second{620, 421};
// The upper part of the record area, above the number display and its buttons.
constexpr Point record_area_top_first{24, 100};
constexpr Point record_area_top_second{436, 300};

constexpr ButtonFrame question_mark_frame{570, 100, 20, 30};
constexpr ButtonFrame next_frame{372, 361, 27, 14};
constexpr ButtonFrame previous_frame{372, 375, 27, 14};
constexpr ButtonFrame renumber_frame{524, 235, 27, 20};
constexpr ButtonFrame effacer_frame{88, 374, 120, 27};
constexpr ButtonFrame ouvrir_frame{88, 347, 120, 27};
constexpr ButtonFrame retour_frame{490, 130, 100, 30};
constexpr ButtonFrame jouer_frame{490, 100, 80, 30};

// Where the panel words start: the raised label points of their buttons.
constexpr Point jouer_anchor{500, 104};
constexpr Point retour_anchor{500, 134};
constexpr Point question_mark_anchor{580, 104};

// The text position of the number display.
constexpr int number_row = 24;
constexpr int number_column = 31;
}  // namespace lire_screen

void jouer_label(Canvas& canvas);
void next_label(Canvas& canvas);
void previous_label(Canvas& canvas);

// Recolours a word or icon of the button panel: colour 8 marks its button as not usable. The
// blue pixel at the anchor puts the last point there without a visible mark.
void panel_label(Canvas& canvas, Point anchor, Colour colour, LabelGlyph glyph);
// The question-mark button drawn raised with its label in `ink`.
void question_mark_button(Canvas& canvas, Colour ink);

void clear_message_panel(Canvas& canvas);
// The cleared message panel ruled with its four grid lines.
void ruled_message_panel(Canvas& canvas);

// Everything the browser draws before its first restart: panels, number display, buttons.
void draw_layout(Canvas& canvas);
// The bar with round ends that replaces the record area when the program ends.
void draw_closing_picture(Canvas& canvas);

}  // namespace numerix
