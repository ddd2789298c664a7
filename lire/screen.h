#pragma once
// lire's screen: its regions, the frames of its eight buttons and the few drawings that
// several commands share. The buttons' looks, labels and commands are in the one table of
// lire_buttons.h.

#include "gfx/canvas.h"
#include "toolkit/button_table.h"
#include "toolkit/buttons.h"
#include "toolkit/screen_regions.h"

namespace numerix {

namespace lire_screen {
// The left panel: the background of the record area, the number display and the buttons below
// it. The closing picture replaces it.
constexpr Rect left_panel{24, 100, 436, 440};
// The part of it above the number display and its buttons, cleared by a delete and renumbering.
constexpr Rect left_panel_top{left_panel.left, left_panel.top, left_panel.right, 300};
// The button panel at the upper right, behind "Jouer", the question mark, "Retour" and "c".
constexpr Rect button_panel{460, 38, 616, 257};
// The message panel's outline: one pixel outside it but at the top, where it runs along the
// panel's first row, which covers all of that edge but its two end pixels. Count text and
// messages go on text rows 20, 22 and 24 from column 61.
constexpr Rect message_outline{message_panel.left - 1, message_panel.top + 1,
                               message_panel.right + 1, message_panel.bottom + 1};

constexpr Rect question_mark_frame = button_frame(570, 100, 20, 30);
constexpr Rect next_frame = button_frame(372, 361, 27, 14);
constexpr Rect previous_frame = button_frame(372, 375, 27, 14);
constexpr Rect renumber_frame = button_frame(524, 235, 27, 20);
constexpr Rect effacer_frame = button_frame(88, 374, 120, 27);
constexpr Rect ouvrir_frame = button_frame(88, 347, 120, 27);
constexpr Rect retour_frame = button_frame(490, 130, 100, 30);
constexpr Rect jouer_frame = button_frame(490, 100, 80, 30);

// Where the panel labels start: the raised label points of their buttons.
constexpr Point jouer_anchor = label_point(LabelRule::indented, jouer_frame, false);
constexpr Point retour_anchor = label_point(LabelRule::indented, retour_frame, false);
constexpr Point question_mark_anchor = label_point(LabelRule::indented, question_mark_frame, false);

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
// The bar with round ends that replaces the left panel when the program ends.
void draw_closing_picture(Canvas& canvas);

}  // namespace numerix
