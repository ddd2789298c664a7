/*
 * Checks printed text in both forms the page keeps: the pixels of the glyphs, and the text grid
 * that records a character and colour per cell. Strings go in as UTF-8, are converted to code page
 * 850, and each resulting byte selects a glyph in font_glyphs. Rows and columns of text count from
 * 1, while the grid's arrays count from 0. The last test exercises the conversion alone, without a
 * page.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "gfx/canvas.h"
#include "gfx/cp850.h"
#include "gfx/font.h"

namespace numerix {
namespace {

// Built anew for each test; the canvas is built from *page, so the page has to be declared first.
struct TextTest : ::testing::Test {
    std::unique_ptr<PageMemory> page = std::make_unique<PageMemory>();
    Canvas canvas{*page};

    // The characters of one text row as the shadow records them, from `column` on.
    std::string shadow(int row, int column, std::size_t length) const {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            text +=
                static_cast<char>(page->text[row - 1][column - 1 + static_cast<int>(i)].character);
        }
        return text;
    }

    // Whether the cell shows `code` in `ink` with colour 0 around the glyph.
    ::testing::AssertionResult cell_shows(int row, int column, std::uint8_t code,
                                          std::uint8_t ink) const {
        const Glyph& glyph = font_glyphs[code];
        for (int y = 0; y < cell_height; ++y) {
            for (int x = 0; x < cell_width; ++x) {
                // The highest bit is the leftmost pixel: x = 0 tests 0x80, x = 7 tests 0x01.
                const bool set = (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
                // Row 3, column 5 starts at pixel (32,32), as cells are 8 pixels wide and 16 high.
                const Point p{(column - 1) * cell_width + x, (row - 1) * cell_height + y};
                const std::uint8_t want = set ? ink : 0;
                if (page->at(p) != want) {
                    return ::testing::AssertionFailure()
                           << "pixel (" << p.x << ", " << p.y << ") is " << int{page->at(p)}
                           << ", expected " << int{want};
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(TextTest, a_character_paints_its_whole_cell_and_nothing_else) {
    // On a red page, the cell's background can become 0 only if print paints it as well as the
    // glyph.
    canvas.filled_box({0, 0}, {639, 479}, Colour::red);
    canvas.set_colour(Colour::yellow);
    canvas.text_position(3, 5);
    canvas.print("A");
    EXPECT_TRUE(cell_shows(3, 5, 'A', 14));
    // The cells around it keep what was there.
    for (const Point p : {Point{31, 40}, Point{40, 40}, Point{35, 31}, Point{35, 48}}) {
        EXPECT_EQ(page->at(p), 4) << p.x << "," << p.y;
    }
    EXPECT_EQ(page->text[2][4].character, 'A');
    EXPECT_EQ(page->text[2][4].colour, 14);
    EXPECT_EQ(canvas.text_column(), 6);
}

TEST_F(TextTest, accented_french_words_use_the_code_page_glyphs) {
    canvas.set_colour(Colour::light_green);
    canvas.text_position(10, 1);
    canvas.print("fichier n°");
    canvas.text_position(11, 1);
    canvas.print("enregistré");
    // The two UTF-8 bytes of the degree sign take one cell, so the text is 10 characters long.
    EXPECT_EQ(shadow(10, 1, 10), "fichier n\xF8");
    EXPECT_EQ(shadow(11, 1, 10), "enregistr\x82");
    for (int column = 1; column <= 10; ++column) {
        // The code comes from the grid, already checked above, so this shows that pixels and grid
        // agree; 10 is light green.
        EXPECT_TRUE(cell_shows(10, column, page->text[9][column - 1].character, 10)) << column;
        EXPECT_TRUE(cell_shows(11, column, page->text[10][column - 1].character, 10)) << column;
    }
    // The table holds the right glyphs: "é" is the "e" with an accent above it (not "è"), "°"
    // a small ring at the top of its cell.
    const Glyph& e_acute = font_glyphs[0x82];
    const Glyph& e = font_glyphs['e'];
    // From pixel row 5 down the two glyphs are equal; the accent shows as a difference in the five
    // rows above.
    EXPECT_TRUE(std::equal(e_acute.begin() + 5, e_acute.end(), e.begin() + 5));
    EXPECT_FALSE(std::equal(e_acute.begin(), e_acute.begin() + 5, e.begin()));
    EXPECT_NE(e_acute, font_glyphs[0x8A]);
    const Glyph& degree = font_glyphs[0xF8];
    EXPECT_NE(degree, font_glyphs['?']);
    // At least one of the top six rows has ink, and the rows below them are empty.
    EXPECT_NE(std::count(degree.begin(), degree.begin() + 6, 0), 6);
    EXPECT_EQ(std::count(degree.begin() + 6, degree.end(), 0), cell_height - 6);
}

TEST_F(TextTest, numbers_print_in_padded_form_and_right_aligned_in_three_columns) {
    struct Case {
        long number;
        bool three_columns;
        std::string text;
    };
    // The padded form puts a space or the minus sign in front and a space behind: 7 gives " 7 ",
    // -12 gives "-12 ".
    const Case cases[] = {
        {7, true, "  7"},  {12, true, " 12"},    {999, true, "999"}, {0, true, "  0"},
        {7, false, " 7 "}, {-12, false, "-12 "}, {0, false, " 0 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // Clears the text grid too: otherwise the fourth cell of "-12 " would still hold a space
        // when " 0 " is checked.
        canvas.select_graphics_mode();
        canvas.text_position(4, 10);
        if (c.three_columns) {
            canvas.print_three_columns(c.number);
        } else {
            canvas.print_padded(c.number);
        }
        EXPECT_EQ(shadow(4, 10, c.text.size()), c.text);
        // The cell just after the text must be untouched, which catches a stray extra space.
        EXPECT_EQ(page->text[3][9 + static_cast<int>(c.text.size())].character, 0);
    }
}

TEST_F(TextTest, text_wraps_at_column_80_and_stops_at_the_last_row) {
    canvas.text_position(5, 79);
    canvas.print("abc");
    EXPECT_EQ(shadow(5, 79, 2), "ab");
    EXPECT_EQ(shadow(6, 1, 1), "c");

    // The second argument ends the line: x goes to row 6, column 2, then the position moves to row
    // 7, column 1.
    canvas.print("x", true);
    EXPECT_EQ(canvas.text_row(), 7);
    EXPECT_EQ(canvas.text_column(), 1);

    canvas.text_position(30, 80);
    // On the last row the wrap returns to column 1 of the same row, and ending the line stays
    // there too; y remaining at column 80 shows that nothing scrolled.
    canvas.print("yz", true);
    EXPECT_EQ(shadow(30, 80, 1), "y");
    EXPECT_EQ(shadow(30, 1, 1), "z");
    EXPECT_EQ(canvas.text_row(), 30);

    // Positions outside the grid are clamped: 99 becomes row 30, -4 becomes column 1.
    canvas.text_position(99, -4);
    EXPECT_EQ(canvas.text_row(), 30);
    EXPECT_EQ(canvas.text_column(), 1);
}

TEST(Cp850, converts_utf8_both_ways_and_marks_what_it_lacks) {
    struct Case {
        std::string utf8;
        std::string cp850;
    };
    // A well-formed character that the code page lacks gives one question mark, however many bytes
    // it has. In malformed input the bad byte is replaced and reading goes on after it, so the t
    // between two stray bytes survives.
    const Case cases[] = {
        {"Entrer", "Entrer"}, {"é°àçÉ", "\x82\xF8\x85\x87\x90"},
        {"€ ✓", "? ?"},        // not in the code page
        {"a\tb", "a?b"},       // control characters
        {"\xC3", "?"},         // cut short
        {"\xE9t\xE9", "?t?"},  // Latin-1 bytes, not UTF-8
        {"\xC0\xAF", "??"},    // overlong
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(to_cp850(c.utf8), c.cp850);
    }
    // The counter is an int because a std::uint8_t would wrap to 0 before reaching 256. Code 127
    // is skipped as a control character.
    for (int code = 32; code < 256; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        const std::string one(1, static_cast<char>(byte));
        if (code != 127) {
            EXPECT_EQ(to_cp850(from_cp850(one)), one) << code;
        }
    }
}

}  // namespace
}  // namespace numerix
