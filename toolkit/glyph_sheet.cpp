// glyph-sheet: every glyph of the toolkit on the background it is used on, enlarged, with its
// start point framed in light red and its end point in light green, for review.
//
//     glyph-sheet sheet.png [scale]      (scale 1 to 8, 4 unless given)

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "gfx/review_sheet.h"
#include "toolkit/buttons.h"
#include "toolkit/digits.h"
#include "toolkit/glyphs.h"
#include "toolkit/letters.h"
#include "toolkit/value_tile.h"

namespace numerix {

namespace {

constexpr Colour start_mark = Colour::light_red;
constexpr Colour end_mark = Colour::light_green;

// One sample: its cell on the sheet, and a drawing that prepares the glyph's surroundings, leaves
// the last point at the glyph's start and then draws the glyph.
struct Sample {
    int width = 0;
    int height = 0;
    std::function<void(Canvas&)> surroundings;
    std::function<void(Canvas&)> glyph;
};

struct Marks {
    Point start;
    Point end;
};

Sample on_button(LabelRule rule, Point size, ButtonLook look, std::function<void(Canvas&)> glyph) {
    return {size.x + 6, size.y + 6,
            [=](Canvas& canvas) {
                const Point at = canvas.last_point();
                raised_button(canvas, rule, button_frame(at.x, at.y, size.x, size.y), look);
            },
            std::move(glyph)};
}

// A glyph on plain ground, its start `offset` into the cell.
Sample on_ground(int width, int height, Colour ground, Point offset, Colour ink,
                 std::function<void(Canvas&)> glyph) {
    return {width, height,
            [=](Canvas& canvas) {
                const Point at = canvas.last_point();
                canvas.filled_box(at, at + Point{width - 2, height - 2}, ground);
                canvas.plot(at + offset, ground);
                canvas.set_colour(ink);
            },
            std::move(glyph)};
}

std::vector<Sample> samples() {
    constexpr ButtonLook entry_look{Colour::dark_grey, Colour::light_grey};
    constexpr DigitColours digit_colours{};
    std::vector<Sample> all;

    // entry: word buttons, value buttons, digit keys.
    for (auto word : {word_glyph_entrer, word_glyph_encore, word_glyph_fin}) {
        all.push_back(on_button(LabelRule::centred, {80, 25}, entry_look, word));
    }
    for (int value : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 25, 50, 75, 100}) {
        all.push_back(on_button(LabelRule::centred, {46, 24}, entry_look,
                                [=](Canvas& c) { label_glyph(c, value, digit_colours); }));
    }
    for (int digit : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
        const int width = digit == 0 ? 74 : 24;
        all.push_back(on_button(LabelRule::centred, {width, 24}, entry_look,
                                [=](Canvas& c) { label_glyph(c, digit, digit_colours); }));
    }
    // entry: the panel words and mark, as Escape shows them; digits and tiles.
    for (auto word : {word_glyph_quitter, word_glyph_fichiers, word_glyph_enregistrer,
                      word_glyph_sauvegarder}) {
        all.push_back(on_ground(96, 26, Colour::black, {4, 0}, Colour::cyan, word));
    }
    all.push_back(on_ground(60, 26, Colour::black, {0, 0}, Colour::cyan,
                            [](Canvas& c) { word_glyph_jouer(c, JouerPlacement::panel_word); }));
    all.push_back(on_ground(20, 26, Colour::black, {8, 2}, Colour::cyan, question_mark_glyph));
    for (int digit = 0; digit <= 9; ++digit) {
        all.push_back(on_ground(14, 16, Colour::black, {2, 2}, Colour::white,
                                [=](Canvas& c) { digit_glyph(c, digit, digit_colours); }));
    }
    for (int value : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 25, 50, 75, 100}) {
        all.push_back({48, 29,
                       [](Canvas& c) {
                           const Point at = c.last_point();
                           c.filled_box(at, at + Point{46, 27}, Colour::dark_grey);
                           c.plot(at + Point{1, 1}, Colour::dark_grey);
                           value_tile(c);
                           c.plot(at + Point{1 + 17, 1 + 6}, Colour::blue);
                       },
                       [=](Canvas& c) { number_glyph(c, value, digit_colours); }});
    }

    // lire's buttons.
    constexpr ButtonLook brown{Colour::brown, Colour::yellow};
    all.push_back(on_button(LabelRule::indented, {120, 27}, brown, word_glyph_ouvrir));
    all.push_back(on_button(LabelRule::indented, {120, 27}, brown, word_glyph_effacer));
    all.push_back(
        on_button(LabelRule::indented, {100, 30}, {Colour::blue, Colour::cyan}, word_glyph_retour));
    all.push_back(on_button(LabelRule::indented, {80, 30}, {Colour::blue, Colour::cyan},
                            [](Canvas& c) { word_glyph_jouer(c, JouerPlacement::button_label); }));
    all.push_back(
        on_button(LabelRule::indented, {20, 30}, {Colour::blue, Colour::red}, question_mark_glyph));
    all.push_back(on_button(LabelRule::indented, {27, 20}, brown, c_label_glyph));
    all.push_back(on_button(LabelRule::indented, {27, 14}, {Colour::brown, Colour::green},
                            [](Canvas& c) { right_arrow_glyph(c, Colour::blue); }));
    all.push_back(on_button(LabelRule::indented, {27, 14}, {Colour::brown, Colour::green},
                            [](Canvas& c) { left_arrow_glyph(c, Colour::blue); }));

    // jeu's buttons.
    all.push_back(on_button(LabelRule::indented, {100, 30}, {Colour::blue, Colour::cyan},
                            word_glyph_annuler));
    all.push_back(on_button(LabelRule::indented, {100, 30}, {Colour::blue, Colour::cyan},
                            word_glyph_valider));
    // The deal screen's "Bilan".
    all.push_back(
        on_button(LabelRule::indented, {84, 30}, {Colour::blue, Colour::cyan}, word_glyph_bilan));
    for (auto icon : {plus_glyph, minus_glyph, times_glyph, divide_glyph}) {
        all.push_back(on_ground(20, 20, Colour::brown, {4, 4}, Colour::yellow, icon));
    }

    // The letters alone on one base line (row 14 of the cell), their start pixel left to the
    // word that chains them.
    using namespace letters;
    struct Placed {
        PixelPath letter;
        int start_row;  // the base line, the x-height's top or the capitals' top
    };
    constexpr int base = 14;
    constexpr int x_top = base - 6;
    constexpr int capital_top = base - 9;
    for (const auto& [letter, start_row] :
         {Placed{E, base},  {E_narrow, base}, {F, base},  {J, capital_top}, {O, capital_top},
          {Q, capital_top}, {R, base},        {S, base},  {a, base},        {c, x_top},
          {d, base},        {e, base},        {f, base},  {g, x_top},       {h, base},
          {i, base},        {n, x_top},       {o, x_top}, {r, x_top},       {s, base},
          {t, base},        {u, base},        {v, x_top}, {A, base},        {V, capital_top},
          {l, base},        {B, base}}) {
        all.push_back(on_ground(16, 20, Colour::dark_grey, {4, start_row}, Colour::white,
                                [path = letter](Canvas& c) { draw_path(c, path); }));
    }
    return all;
}

// Lays the samples out in rows on the page and notes where each glyph started and ended.
std::vector<Marks> draw_samples(Canvas& canvas, const std::vector<Sample>& all) {
    std::vector<Marks> marks;
    Point at{2, 2};
    int row_height = 0;
    for (const Sample& sample : all) {
        if (at.x + sample.width > page_width) {
            at = {2, at.y + row_height};
            row_height = 0;
        }
        canvas.plot(at, Colour::black);
        sample.surroundings(canvas);
        const Point start = canvas.last_point();
        sample.glyph(canvas);
        marks.push_back({start, canvas.last_point()});
        at.x += sample.width;
        row_height = std::max(row_height, sample.height);
    }
    return marks;
}

void frame_cell(Picture& picture, int scale, Point pixel, Colour colour) {
    for (int i = 0; i < scale; ++i) {
        for (Point p : {Point{i, 0}, Point{i, scale - 1}, Point{0, i}, Point{scale - 1, i}}) {
            picture.at({pixel.x * scale + p.x, pixel.y * scale + p.y}) = index_of(colour);
        }
    }
}

Picture glyph_sheet(int scale) {
    auto page = std::make_unique<PageMemory>();
    Canvas canvas{*page};
    canvas.select_graphics_mode();
    const std::vector<Marks> marks = draw_samples(canvas, samples());
    Picture picture = enlarged(*page, {0, 0, page_width - 1, page_height - 1}, scale);
    if (scale > 2) {
        for (const Marks& mark : marks) {
            frame_cell(picture, scale, mark.start, start_mark);
            frame_cell(picture, scale, mark.end, end_mark);
        }
    }
    return picture;
}

}  // namespace

}  // namespace numerix

int main(int argc, char** argv) {
    return numerix::review_sheet_main("glyph-sheet", argc, argv, numerix::glyph_sheet);
}
