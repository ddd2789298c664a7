#pragma once
// The pixel lettering and icons of entry and lire. Each glyph is one fixed path of single-pixel
// steps from the last point, in the current colour unless noted, and leaves the last point on
// its final pixel. Extents and end points are given relative to the start point.

#include "buttons.h"
#include "digits.h"
#include "gfx/canvas.h"

namespace numerix {

// Words (current colour).
void word_glyph_entrer(Canvas& canvas);  // (-10,4)-(37,13), ends (34,13)
void word_glyph_encore(Canvas& canvas);  // (-12,4)-(36,13), ends (35,7)
void word_glyph_fin(Canvas& canvas);     // (2,4)-(22,13), ends (22,13)
// "Jouer" as a word of a panel, from its anchor: (11,6)-(50,15), ends (47,15); as the label of
// a button, from its label point: the same two pixels further right.
enum class JouerPlacement { panel_word, button_label };
void word_glyph_jouer(Canvas& canvas, JouerPlacement placement);
void word_glyph_quitter(Canvas& canvas);      // (14,6)-(67,17), ends (64,15)
void word_glyph_fichiers(Canvas& canvas);     // (10,6)-(70,15), ends (69,9)
void word_glyph_enregistrer(Canvas& canvas);  // (0,6)-(80,18), ends (77,15)
void word_glyph_sauvegarder(Canvas& canvas);  // (-1,6)-(85,18), ends (82,15)
// The two arrow words end with a colour 6 move and a right arrow in colour 1, which stays current.
void word_glyph_ouvrir(Canvas& canvas);   // (15,5)-(83,14), ends (84,14)
void word_glyph_effacer(Canvas& canvas);  // (12,5)-(83,14), ends (84,14)
void word_glyph_retour(Canvas& canvas);   // (15,6)-(62,15), ends (59,15)

// jeu's word buttons, centred on a 100-pixel button from its indented label point.
void word_glyph_annuler(Canvas& canvas);  // (13,6)-(67,15), ends (64,15)
void word_glyph_valider(Canvas& canvas);  // (15,6)-(65,15), ends (62,15)
// The deal screen's "Tirage du jour", centred on a 132-pixel button from its indented label point.
void word_glyph_tirage_du_jour(Canvas& canvas);  // (7,6)-(104,18), ends (101,15)
// "Bilan", centred on an 84-pixel button from its indented label point, as "Jouer" is.
void word_glyph_bilan(Canvas& canvas);  // (16,6)-(49,15), ends (49,15)

// entry's number labels for its value buttons and digit keys: `value` is 0..10, 25, 50, 75 or
// 100. Moves are plotted in colour 8, digits in the digit colour.
void label_glyph(Canvas& canvas, int value, DigitColours colours);

// Icons.
void question_mark_glyph(Canvas& canvas);               // (-6,0)-(6,21), ends (1,0); current colour
void right_arrow_glyph(Canvas& canvas, Colour colour);  // (1,0)-(7,6), ends (1,6); keeps colour
void left_arrow_glyph(Canvas& canvas, Colour colour);   // (0,0)-(6,6), ends (6,6); keeps colour
void c_label_glyph(Canvas& canvas);                     // (1,3)-(7,9), ends (6,9)
// jeu's operators, from their top-left corner; current colour.
void plus_glyph(Canvas& canvas);    // (0,0)-(11,11), ends (11,6)
void minus_glyph(Canvas& canvas);   // (0,5)-(11,6), ends (11,6)
void times_glyph(Canvas& canvas);   // (0,0)-(11,11), ends (11,11)
void divide_glyph(Canvas& canvas);  // (0,0)-(11,11), ends (0,11)

}  // namespace numerix
