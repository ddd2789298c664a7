/*
 * Draws each entry of a glyph table on a page of one colour and compares the result with the
 * expected extent, last point, pixel colours and final drawing colour. The table comes from
 * all_glyphs, whose helpers turn a drawing function or a list of digit positions into a GlyphCase
 * with coordinates relative to the start point. Page owns the pixels and puts the last point on
 * the origin before a drawing. Each glyph is drawn again in other colours over the first drawing,
 * and the page must then equal a fresh one. A second test covers numbers that must draw nothing.
 */
#include "toolkit/glyphs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/letters.h"

namespace numerix {
namespace {

// What a pixel's colour stands for; the colours themselves change between the two drawings.
enum class Role { ink, move_pixel, dark_grey, brown, blue };

struct Colours {
    Colour ink;         // the current colour, the arrows' argument, the digit colour
    Colour move_pixel;  // the move-pixel colour of the digits
};

// The two sets share no colour, so a pixel the second drawing fails to cover shows up. White and
// red also differ from the fixed dark grey, brown and blue, which keeps the roles apart in the
// pixel check.
constexpr Colours first_colours{Colour::white, Colour::red};
constexpr Colours second_colours{Colour::yellow, Colour::light_cyan};
// No role uses this colour, because the scan takes a pixel of this colour as untouched.
constexpr Colour ground = Colour::light_magenta;
// Away from the page's edges, since many glyphs reach left of or above their start point.
constexpr Point origin{200, 200};

Colour colour_of(Role role, Colours colours) {
    switch (role) {
        case Role::ink:
            return colours.ink;
        case Role::move_pixel:
            return colours.move_pixel;
        case Role::dark_grey:
            return Colour::dark_grey;
        case Role::brown:
            return Colour::brown;
        case Role::blue:
            return Colour::blue;
    }
    // Reached only by a value outside the enumerators; it gives the function a result on every
    // path.
    return colours.ink;
}

// Pixels of a glyph that are not in the ink; `in_extent` false for the arrow that follows a word,
// which the word's extent leaves out.
struct Area {
    // Relative to the start point with both corners included, so a single pixel has equal corners,
    // as in {83, 8, 83, 8}.
    Rect area;
    Role role;
    bool in_extent = true;
};

struct GlyphCase {
    std::string name;
    std::function<void(Canvas&, Colours)> draw;
    Rect extent;  // relative to the start point
    // The canvas's last point after the drawing, relative to the start point; whatever is drawn
    // next continues from there.
    Point end;
    std::vector<Area> areas{};
    // The role of the canvas's current colour once the glyph is finished, which can differ from
    // the ink it began with.
    Role colour_after = Role::ink;
};

using Drawing = std::function<void(Canvas&)>;

// For glyphs drawn wholly in the current colour. The lambda can ignore its Colours because
// Page::draw has already made the ink current; the areas stay empty and the final colour stays the
// ink by default.
GlyphCase in_ink(std::string name, Drawing draw, Rect extent, Point end) {
    return {std::move(name), [draw = std::move(draw)](Canvas& c, Colours) { draw(c); }, extent,
            end};
}

// The extent passed in ends at column 83, so it takes in the brown pixel but not the arrow. The
// arrow is still listed as an area, which gets its blue checked.
GlyphCase with_arrow(std::string name, Drawing draw, Rect extent) {
    // The brown move to (83, 8), then a right arrow from there: columns 84 to 90.
    return {std::move(name),
            [draw = std::move(draw)](Canvas& c, Colours) { draw(c); },
            extent,
            {84, 14},
            {{{83, 8, 83, 8}, Role::brown}, {{84, 8, 90, 14}, Role::blue, false}},
            Role::blue};
}

struct PlacedDigit {
    int digit;
    Point start;
};

// A digit's last pixel is 8 columns right of its start and 11 rows down, or 9 columns right for a
// 4. The 4 of 47 starts at (-5, 0) and so ends at (4, 11).
Point digit_end(PlacedDigit d) {
    return d.start + Point{d.digit == 4 ? 9 : 8, 11};
}
// Serves both for the colour of a digit's last pixel and for the current colour the whole number
// leaves behind, taken from its last digit.
Role end_role(int digit) {
    return digit == 1 || digit == 2 ? Role::ink : Role::move_pixel;
}

// Digits chained by moves plotted in `move_role`; a digit ends in the move-pixel colour but the 1
// and the 2.
GlyphCase digits(std::string name, std::function<void(Canvas&, DigitColours)> draw,
                 const std::vector<PlacedDigit>& placed, Role move_role, Rect extent) {
    // `placed` must hold at least one digit, as its last one gives the end point and the final
    // colour.
    GlyphCase result{std::move(name),
                     [draw = std::move(draw)](Canvas& c, Colours colours) {
                         draw(c, {colours.ink, colours.move_pixel});
                     },
                     extent, digit_end(placed.back())};
    for (const PlacedDigit& d : placed) {
        // A digit at the start point is drawn without a move.
        if (&d != &placed.front() || d.start != Point{}) {
            result.areas.push_back({{d.start.x, d.start.y, d.start.x, d.start.y}, move_role});
        }
        const Point end = digit_end(d);
        result.areas.push_back({{end.x, end.y, end.x, end.y}, end_role(d.digit)});
    }
    result.colour_after = end_role(placed.back().digit);
    return result;
}

Drawing path_of(PixelPath path) {
    return [path](Canvas& c) { draw_path(c, path); };
}

// Extents read left, top, right, bottom, with y growing downwards. A negative top means the glyph
// rises above its start: "letter B" covers rows -9 to 0 and ends at (6, -9), on its top row.
std::vector<GlyphCase> all_glyphs() {
    using namespace letters;
    std::vector<GlyphCase> cases = {
        in_ink("letter B", path_of(B), {0, -9, 7, 0}, {6, -9}),
        in_ink("letter E", path_of(E), {0, -9, 6, 0}, {6, -9}),
        in_ink("letter R", path_of(R), {1, -9, 8, 0}, {6, -9}),
        in_ink("letter n", path_of(n), {0, 0, 6, 6}, {6, 6}),
        in_ink("letter t", path_of(t), {-3, -9, 3, 0}, {0, -9}),
        in_ink("letter r", path_of(r), {0, 0, 6, 6}, {3, 6}),
        in_ink("letter c", path_of(c), {-1, 0, 5, 6}, {4, 6}),
        in_ink("letter o", path_of(o), {-1, 0, 5, 6}, {4, 6}),
        in_ink("letter i", path_of(i), {0, -9, 3, 0}, {2, -9}),
        in_ink("letter e", path_of(e), {-1, -6, 5, 0}, {4, -6}),
        in_ink("letter a", path_of(a), {-1, -6, 5, 0}, {3, -6}),
        in_ink("letter g", path_of(g), {-1, 0, 5, 9}, {3, 9}),
        in_ink("letter s", path_of(s), {-1, -6, 5, 0}, {4, -6}),
        in_ink("letter u", path_of(u), {-1, -6, 5, 0}, {4, -6}),
        in_ink("letter v", path_of(v), {0, 0, 6, 6}, {4, 6}),
        in_ink("letter d", path_of(d), {-1, -9, 5, 0}, {4, -9}),
        in_ink("letter f", path_of(f), {0, -9, 5, 0}, {4, -9}),
        in_ink("letter A", path_of(A), {0, -9, 8, 0}, {8, 0}),
        in_ink("letter V", path_of(V), {0, 0, 8, 9}, {5, 9}),
        in_ink("letter l", path_of(l), {0, -9, 3, 0}, {3, 0}),
        in_ink("letter T", path_of(T), {-1, -9, 6, 0}, {-1, -9}),
        in_ink("letter j", path_of(j), {1, -11, 3, 1}, {3, -11}),

        in_ink("Entrer", word_glyph_entrer, {-10, 4, 37, 13}, {34, 13}),
        in_ink("Encore", word_glyph_encore, {-12, 4, 36, 13}, {35, 7}),
        in_ink("Fin", word_glyph_fin, {2, 4, 22, 13}, {22, 13}),
        in_ink("Jouer (entry)", [](Canvas& c) { word_glyph_jouer(c, JouerPlacement::panel_word); },
               {11, 6, 50, 15}, {47, 15}),
        in_ink("Jouer (lire)", [](Canvas& c) { word_glyph_jouer(c, JouerPlacement::button_label); },
               {13, 6, 52, 15}, {49, 15}),
        in_ink("Quitter", word_glyph_quitter, {14, 6, 67, 17}, {64, 15}),
        in_ink("Fichiers", word_glyph_fichiers, {10, 6, 70, 15}, {69, 9}),
        in_ink("Enregistrer", word_glyph_enregistrer, {0, 6, 80, 18}, {77, 15}),
        in_ink("Sauvegarder", word_glyph_sauvegarder, {-1, 6, 85, 18}, {82, 15}),
        with_arrow("Ouvrir", word_glyph_ouvrir, {15, 5, 83, 14}),
        with_arrow("Effacer", word_glyph_effacer, {12, 5, 83, 14}),
        in_ink("Retour", word_glyph_retour, {15, 6, 62, 15}, {59, 15}),
        in_ink("Tirage du jour", word_glyph_tirage_du_jour, {7, 6, 104, 18}, {101, 15}),
        in_ink("Annuler", word_glyph_annuler, {13, 6, 67, 15}, {64, 15}),
        in_ink("Valider", word_glyph_valider, {15, 6, 65, 15}, {62, 15}),
        in_ink("Bilan", word_glyph_bilan, {16, 6, 49, 15}, {49, 15}),

        in_ink("question mark", question_mark_glyph, {-6, 0, 6, 21}, {1, 0}),
        in_ink("c label", c_label_glyph, {1, 3, 7, 9}, {6, 9}),
        in_ink("plus", plus_glyph, {0, 0, 11, 11}, {11, 6}),
        in_ink("minus", minus_glyph, {0, 5, 11, 6}, {11, 6}),
        in_ink("times", times_glyph, {0, 0, 11, 11}, {11, 11}),
        in_ink("divide", divide_glyph, {0, 0, 11, 11}, {0, 11}),
        {"right arrow",
         [](Canvas& c, Colours colours) { right_arrow_glyph(c, colours.ink); },
         {1, 0, 7, 6},
         {1, 6}},
        {"left arrow",
         [](Canvas& c, Colours colours) { left_arrow_glyph(c, colours.ink); },
         {0, 0, 6, 6},
         {6, 6}},
    };

    for (int digit = 0; digit <= 9; ++digit) {
        // The 4 is one column wider, matching digit_end.
        const int right = digit == 4 ? 9 : 8;
        cases.push_back(
            digits("digit " + std::to_string(digit),
                   [digit](Canvas& c, DigitColours colours) { digit_glyph(c, digit, colours); },
                   {{digit, {0, 0}}}, Role::move_pixel, {0, 0, right, 11}));
        // A one-digit label starts at (8, 2) instead of the start point, so even its first digit
        // has a move pixel, in dark grey. Label 4 therefore covers (8, 2) to (17, 13).
        cases.push_back(
            digits("label " + std::to_string(digit),
                   [digit](Canvas& c, DigitColours colours) { label_glyph(c, digit, colours); },
                   {{digit, {8, 2}}}, Role::dark_grey, {8, 2, 8 + right, 13}));
        cases.push_back(
            digits("number " + std::to_string(digit),
                   [digit](Canvas& c, DigitColours colours) { number_glyph(c, digit, colours); },
                   {{digit, {0, 0}}}, Role::move_pixel, {0, 0, right, 11}));
    }
    struct Longer {
        int value;
        std::vector<PlacedDigit> label;
        std::vector<PlacedDigit> number;
    };
    // These values have hand-set positions, not one fixed step. The 0 of 50 starts 13 columns
    // after the 5 in the label but 14 in the number, while the 5 of 75 follows after 11 in both.
    const Longer longer[] = {
        {10, {{1, {2, 2}}, {0, {14, 2}}}, {{1, {-5, 0}}, {0, {7, 0}}}},
        {25, {{2, {3, 2}}, {5, {15, 2}}}, {{2, {-5, 0}}, {5, {7, 0}}}},
        {50, {{5, {2, 2}}, {0, {15, 2}}}, {{5, {-5, 0}}, {0, {9, 0}}}},
        {75, {{7, {2, 2}}, {5, {13, 2}}}, {{7, {-5, 0}}, {5, {6, 0}}}},
        {100,
         {{1, {-5, 2}}, {0, {8, 2}}, {0, {21, 2}}},
         {{1, {-11, 0}}, {0, {0, 0}}, {0, {13, 0}}}},
    };
    for (const Longer& l : longer) {
        // The digits of a number share one row, so the first start and the last end are opposite
        // corners of the whole. Number 100 runs from (-11, 0) to (13 + 8, 11), which is (21, 11).
        const auto span = [](const std::vector<PlacedDigit>& placed) {
            const Point end = digit_end(placed.back());
            return Rect{placed.front().start.x, placed.front().start.y, end.x, end.y};
        };
        // The value is copied into the lambda because the returned cases outlive the local array
        // that `l` refers to.
        cases.push_back(digits(
            "label " + std::to_string(l.value),
            [v = l.value](Canvas& c, DigitColours colours) { label_glyph(c, v, colours); }, l.label,
            Role::dark_grey, span(l.label)));
        cases.push_back(digits(
            "number " + std::to_string(l.value),
            [v = l.value](Canvas& c, DigitColours colours) { number_glyph(c, v, colours); },
            l.number, Role::move_pixel, span(l.number)));
    }
    // Any other number, as jeu's places hold them: its digits 12 pixels apart, 10 beyond three
    // digits; a value with a layout of its own keeps it.
    struct Whole {
        long number;
        std::vector<PlacedDigit> placed;
    };
    // With two digits or more and no layout of its own, the row of start points is centred on
    // column 1. For 7500 that is 1 - 3 * 10 / 2 = -14, then -4, 6 and 16; for 357 it is 1 - 12 =
    // -11, then 1 and 13. A single digit simply starts at 0.
    const Whole wholes[] = {
        {47, {{4, {-5, 0}}, {7, {7, 0}}}},
        {357, {{3, {-11, 0}}, {5, {1, 0}}, {7, {13, 0}}}},
        {7500, {{7, {-14, 0}}, {5, {-4, 0}}, {0, {6, 0}}, {0, {16, 0}}}},
        {75000, {{7, {-19, 0}}, {5, {-9, 0}}, {0, {1, 0}}, {0, {11, 0}}, {0, {21, 0}}}},
        {50, {{5, {-5, 0}}, {0, {9, 0}}}},
        {8, {{8, {0, 0}}}},
    };
    for (const Whole& w : wholes) {
        const Point end = digit_end(w.placed.back());
        cases.push_back(digits(
            "whole number " + std::to_string(w.number),
            [n = w.number](Canvas& c, DigitColours colours) { whole_number_glyph(c, n, colours); },
            w.placed, Role::move_pixel,
            {w.placed.front().start.x, w.placed.front().start.y, end.x, end.y}));
    }
    return cases;
}

struct Page {
    // Declared before the canvas, which is built from it: members are initialised in this order.
    // The pixels live on the heap, which keeps a large array off the test's stack.
    std::unique_ptr<PageMemory> memory = std::make_unique<PageMemory>();
    Canvas canvas{*memory};

    Page() { canvas.filled_box({0, 0}, {page_width - 1, page_height - 1}, ground); }

    void draw(const GlyphCase& glyph, Colours colours) {
        // Plotting in the ground colour sets the last point without leaving a visible mark. The
        // ink is set afterwards, so it is the current colour when the glyph begins, whatever
        // colour the plot used.
        canvas.plot(origin, ground);
        canvas.set_colour(colours.ink);
        glyph.draw(canvas, colours);
    }
};

// The first area containing the point wins, and null means the pixel belongs to the ink. The
// pointer refers into the glyph's own list, so it is valid only as long as the glyph is.
const Area* area_at(const GlyphCase& glyph, Point relative) {
    for (const Area& area : glyph.areas) {
        if (area.area.contains(relative)) {
            return &area;
        }
    }
    return nullptr;
}

// The expected extents and end points are those the screens lay their labels out by; the areas
// name every pixel not in the ink.
TEST(Glyphs, each_has_its_extent_end_point_and_colours_and_recolours_completely) {
    for (const GlyphCase& glyph : all_glyphs()) {
        SCOPED_TRACE(glyph.name);
        Page page;
        page.draw(glyph, first_colours);
        EXPECT_EQ(page.canvas.last_point() - origin, glyph.end);
        EXPECT_EQ(page.canvas.colour(), colour_of(glyph.colour_after, first_colours));

        std::optional<Rect> extent;
        int wrong_colours = 0;
        for (int y = 0; y < page_height; ++y) {
            for (int x = 0; x < page_width; ++x) {
                const std::uint8_t colour = page.memory->pixels[y][x];
                if (colour == index_of(ground)) {
                    continue;
                }
                const Point relative = Point{x, y} - origin;
                const Area* area = area_at(glyph, relative);
                const Role role = area ? area->role : Role::ink;
                // The count goes up only on a mismatch, and just the first three are reported one
                // by one, which keeps a wholly miscoloured glyph from flooding the output. The
                // total is checked after the scan.
                if (colour != index_of(colour_of(role, first_colours)) && ++wrong_colours < 4) {
                    ADD_FAILURE() << "pixel (" << relative.x << "," << relative.y << ") has colour "
                                  << int{colour};
                }
                // This skip comes after the colour check, so the arrow's pixels are still tested
                // for their colour although they do not widen the extent.
                if (area && !area->in_extent) {
                    continue;
                }
                // The first painted pixel starts the extent as a one-pixel rectangle, and each
                // later one stretches it just far enough to be included.
                extent = extent ? Rect::from_corners({std::min(extent->left, relative.x),
                                                      std::min(extent->top, relative.y)},
                                                     {std::max(extent->right, relative.x),
                                                      std::max(extent->bottom, relative.y)})
                                : Rect{relative.x, relative.y, relative.x, relative.y};
            }
        }
        EXPECT_EQ(wrong_colours, 0);
        // An assertion, not an expectation, because the next line reads the extent, which is empty
        // if nothing was painted. A failure here ends the test for the remaining glyphs too.
        ASSERT_TRUE(extent.has_value());
        EXPECT_EQ(*extent, glyph.extent) << "extent (" << extent->left << "," << extent->top
                                         << ")-(" << extent->right << "," << extent->bottom << ")";

        // Drawn again in other colours it looks as if drawn only in those.
        page.draw(glyph, second_colours);
        Page fresh;
        fresh.draw(glyph, second_colours);
        // Comparing the whole page also catches leftovers: a pixel still in white or red from the
        // first drawing differs from the fresh page.
        EXPECT_EQ(
            std::memcmp(page.memory->pixels, fresh.memory->pixels, sizeof page.memory->pixels), 0);
    }
}

TEST(NumberGlyph, any_other_value_draws_nothing_and_keeps_the_last_point) {
    // Mostly the neighbours of the values with a layout of their own, such as 24 and 26 around 25,
    // plus a negative and a larger number.
    for (int value : {-1, 11, 12, 24, 26, 49, 51, 99, 101, 1000}) {
        SCOPED_TRACE(value);
        Page page;
        Page untouched;
        // The page is already in the ground colour, so this moves the last point and leaves the
        // pixels equal to the untouched page.
        page.canvas.plot(origin, ground);
        number_glyph(page.canvas, value, {});
        label_glyph(page.canvas, value, {});
        // whole_number_glyph does draw other positive numbers, 47 for instance, so only the
        // negative value belongs in this test for it.
        if (value < 0) {
            whole_number_glyph(page.canvas, value, {});
        }
        EXPECT_EQ(page.canvas.last_point(), origin);
        EXPECT_EQ(
            std::memcmp(page.memory->pixels, untouched.memory->pixels, sizeof page.memory->pixels),
            0);
    }
}

}  // namespace
}  // namespace numerix
