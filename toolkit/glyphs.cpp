#include "glyphs.h"

#include <array>
#include <span>

#include "letters.h"
#include "pixel_path.h"

namespace numerix {

void draw_path(Canvas& canvas, const PixelPath& path) {
    for (const PixelStep& step : path.steps) {
        canvas.plot_step(step.dx, step.dy);
    }
}

namespace {

// A letter of a word and where it starts, relative to the word's start point.
struct PlacedLetter {
    PixelPath letter;
    Point start;
};

// A word is one chain in the current colour: a plotted move to each letter's start, then the
// letter.
void draw_word(Canvas& canvas, std::span<const PlacedLetter> word) {
    Point at{};
    for (const auto& [letter, start] : word) {
        canvas.plot_step(start.x - at.x, start.y - at.y);
        draw_path(canvas, letter);
        at = start + letter.end;
    }
}

// The arrow after lire's "Ouvrir" and "Effacer": a move plotted in the face colour, then the
// arrow in blue, which stays current.
void arrow_after_word(Canvas& canvas) {
    canvas.set_colour(Colour::brown);
    canvas.plot_step(27, -6);
    right_arrow_glyph(canvas, Colour::blue);
}

using namespace letters;

// entry's word buttons: base line 13 rows below the label point.
constexpr PlacedLetter entrer[] = {{E, {-10, 13}}, {n, {-2, 7}},  {t, {9, 13}},
                                   {r, {14, 7}},   {e, {24, 13}}, {r, {31, 7}}};
constexpr PlacedLetter encore[] = {{E, {-12, 13}}, {n, {-4, 7}}, {c, {5, 7}},
                                   {o, {14, 7}},   {r, {21, 7}}, {e, {31, 13}}};
constexpr PlacedLetter fin[] = {{F, {2, 13}}, {i, {10, 13}}, {n, {16, 7}}};

// The panel words, and the "Jouer" and "Retour" button labels: base line 15 rows below the start.
constexpr PlacedLetter jouer[] = {
    {J, {12, 6}}, {o, {19, 9}}, {u, {27, 15}}, {e, {36, 15}}, {r, {44, 9}}};
constexpr PlacedLetter jouer_label[] = {
    {J, {14, 6}}, {o, {21, 9}}, {u, {29, 15}}, {e, {38, 15}}, {r, {46, 9}}};
constexpr PlacedLetter quitter[] = {{Q, {16, 6}},  {u, {25, 15}}, {i, {32, 15}}, {t, {40, 15}},
                                    {t, {48, 15}}, {e, {54, 15}}, {r, {61, 9}}};
constexpr PlacedLetter fichiers[] = {{F, {10, 15}}, {i, {18, 15}}, {c, {25, 9}}, {h, {33, 15}},
                                     {i, {41, 15}}, {e, {48, 15}}, {r, {55, 9}}, {s, {65, 15}}};
constexpr PlacedLetter enregistrer[] = {{E, {0, 15}}, {n, {8, 9}},   {r, {16, 9}},  {e, {25, 15}},
                                        {g, {33, 9}}, {i, {40, 15}}, {s, {45, 15}}, {t, {53, 15}},
                                        {r, {58, 9}}, {e, {67, 15}}, {r, {74, 9}}};
constexpr PlacedLetter sauvegarder[] = {{S, {0, 15}},  {a, {8, 15}},  {u, {16, 15}}, {v, {23, 9}},
                                        {e, {32, 15}}, {g, {40, 9}},  {a, {48, 15}}, {r, {55, 9}},
                                        {d, {64, 15}}, {e, {72, 15}}, {r, {79, 9}}};
constexpr PlacedLetter retour[] = {{R, {15, 15}}, {e, {26, 15}}, {t, {35, 15}},
                                   {o, {41, 9}},  {u, {49, 15}}, {r, {56, 9}}};
// The deal screen's "Tirage du jour", centred on a 132-pixel button from its indented label
// point.
constexpr PlacedLetter tirage_du_jour[] = {
    {T, {8, 15}},  {i, {16, 15}}, {r, {21, 9}},  {a, {30, 15}}, {g, {38, 9}},  {e, {46, 15}},
    {d, {58, 15}}, {u, {66, 15}}, {j, {77, 17}}, {o, {83, 9}},  {u, {91, 15}}, {r, {98, 9}}};

// jeu's blue buttons, centred on a 100-pixel button from its indented label point.
constexpr PlacedLetter annuler[] = {{A, {13, 15}}, {n, {24, 9}},  {n, {32, 9}}, {u, {41, 15}},
                                    {l, {48, 15}}, {e, {54, 15}}, {r, {61, 9}}};
constexpr PlacedLetter valider[] = {{V, {15, 6}},  {a, {26, 15}}, {l, {33, 15}}, {i, {38, 15}},
                                    {d, {44, 15}}, {e, {52, 15}}, {r, {59, 9}}};

// The deal screen's "Bilan", on a button as wide as its "Jouer".
constexpr PlacedLetter bilan[] = {
    {B, {16, 15}}, {i, {26, 15}}, {l, {30, 15}}, {a, {36, 15}}, {n, {43, 9}}};
// lire's brown buttons: base line 14 rows below the label point.
constexpr PlacedLetter ouvrir[] = {{O, {17, 5}}, {u, {25, 14}}, {v, {32, 8}},
                                   {r, {40, 8}}, {i, {48, 14}}, {r, {53, 8}}};
constexpr PlacedLetter effacer[] = {{E_narrow, {12, 14}}, {f, {19, 14}}, {f, {24, 14}},
                                    {a, {30, 14}},        {c, {38, 8}},  {e, {46, 14}},
                                    {r, {53, 8}}};

constexpr PixelPath question_mark = glyph_path<R"(
...###SE##...
..#########..
.###.....###.
###.......###
###.......###
###.......###
.........###.
........###..
.......###...
......###....
.....###.....
.....###.....
.....###.....
.....###.....
.....###.....
.....###.....
.....###.....
.............
.............
.....###.....
.....###.....
.....###.....)">;

}  // namespace

void word_glyph_entrer(Canvas& canvas) {
    draw_word(canvas, entrer);
}
void word_glyph_encore(Canvas& canvas) {
    draw_word(canvas, encore);
}
void word_glyph_fin(Canvas& canvas) {
    draw_word(canvas, fin);
}

void word_glyph_jouer(Canvas& canvas, JouerPlacement placement) {
    draw_word(canvas, placement == JouerPlacement::panel_word
                          ? std::span<const PlacedLetter>{jouer}
                          : std::span<const PlacedLetter>{jouer_label});
}

void word_glyph_quitter(Canvas& canvas) {
    draw_word(canvas, quitter);
}
void word_glyph_fichiers(Canvas& canvas) {
    draw_word(canvas, fichiers);
}
void word_glyph_enregistrer(Canvas& canvas) {
    draw_word(canvas, enregistrer);
}
void word_glyph_sauvegarder(Canvas& canvas) {
    draw_word(canvas, sauvegarder);
}

void word_glyph_ouvrir(Canvas& canvas) {
    draw_word(canvas, ouvrir);
    arrow_after_word(canvas);
}

void word_glyph_effacer(Canvas& canvas) {
    draw_word(canvas, effacer);
    arrow_after_word(canvas);
}

void word_glyph_retour(Canvas& canvas) {
    draw_word(canvas, retour);
}

void word_glyph_tirage_du_jour(Canvas& canvas) {
    draw_word(canvas, tirage_du_jour);
}

void word_glyph_annuler(Canvas& canvas) {
    draw_word(canvas, annuler);
}
void word_glyph_valider(Canvas& canvas) {
    draw_word(canvas, valider);
}

void word_glyph_bilan(Canvas& canvas) {
    draw_word(canvas, bilan);
}

void question_mark_glyph(Canvas& canvas) {
    draw_path(canvas, question_mark);
}

void right_arrow_glyph(Canvas& canvas, Colour colour) {
    canvas.set_colour(colour);
    draw_path(canvas, glyph_path<R"(
s#......
.###....
.#####..
.#######
.#####..
.###....
.E......)">);
}

void left_arrow_glyph(Canvas& canvas, Colour colour) {
    canvas.set_colour(colour);
    draw_path(canvas, glyph_path<R"(
s.....#
....###
..#####
#######
..#####
....###
......E)">);
}

// The four operators, bold like the letters, twelve pixels square, drawn from their top-left
// corner.
void plus_glyph(Canvas& canvas) {
    draw_path(canvas, glyph_path<R"(
s....##.....
.....##.....
.....##.....
.....##.....
.....##.....
############
###########E
.....##.....
.....##.....
.....##.....
.....##.....
.....##.....)">);
}

void minus_glyph(Canvas& canvas) {
    draw_path(canvas, glyph_path<R"(
s...........
............
............
............
............
############
###########E)">);
}

void times_glyph(Canvas& canvas) {
    draw_path(canvas, glyph_path<R"(
S#........##
###......###
.###....###.
..###..###..
...######...
....####....
....####....
...######...
..###..###..
.###....###.
###......###
##........#E)">);
}

void divide_glyph(Canvas& canvas) {
    draw_path(canvas, glyph_path<R"(
s........###
........###.
.......###..
.......###..
......###...
.....###....
....###.....
...###......
..###.......
..###.......
.###........
E##.........)">);
}

void c_label_glyph(Canvas& canvas) {
    canvas.plot_step(2, 3);
    draw_path(canvas, letters::c);
}

}  // namespace numerix
