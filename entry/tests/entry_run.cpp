/*
 * Turns a user's actions into scripted device events, runs entry on them in process, and checks
 * the page it leaves. The point helpers supply the places to aim at, the EntryRun methods queue
 * events there, and run() plays the queue against the folder that the constructor initialised. The
 * script has to be queued before run(), and the page read after it. The picture checks draw what
 * they expect on a blank page of their own and compare only the pixels in question, so the rest of
 * the screen cannot affect them.
 */
#include "entry_run.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "testing/pictures/picture.h"
#include "toolkit/digits.h"
#include "toolkit/value_tile.h"

namespace numerix::testing {

// The buttons stand in two rows of seven, 55 pixels apart, and the last offsets lead to a button's
// middle. Value 25 has index 10, so column 3 of the lower row: x = 44 + 165 + 22 = 231, y = 160 +
// 11 = 171.
Point value_button_point(int value) {
    constexpr std::array values{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 25, 50, 75, 100};
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        if (values[static_cast<std::size_t>(i)] == value) {
            return {44 + 55 * (i % 7) + 22, (i < 7 ? 120 : 160) + 11};
        }
    }
    // ADD_FAILURE marks the test as failed but does not stop it, so a point must still be
    // returned.
    ADD_FAILURE() << "no value button " << value;
    return {};
}

// Key 0 is wider and stands alone; 1 to 9 run in rows of three. Digit 8 is in column 1, row 2: x =
// 305 + 25 + 12 = 342, y = 200 + 50 + 12 = 262.
Point digit_key_point(int digit) {
    if (digit == 0) {
        return {342, 287};
    }
    return {305 + 25 * ((digit - 1) % 3) + 12, 200 + 25 * ((digit - 1) / 3) + 12};
}

Point digit_cell_point(int cell) {
    return {210 + 20 * (cell - 1), 240};
}

Point value_slot_point(int slot) {
    return {59 * slot + 22, 320};
}

// An EXPECT is used because the ASSERT macros return from the function, which a constructor does
// not allow.
EntryRun::EntryRun() {
    const Status made = DataSet{folder.path()}.initialise();
    EXPECT_TRUE(made.ok()) << made.error().describe();
}

void EntryRun::pick_values(std::initializer_list<int> values) {
    for (const int value : values) {
        click(value_button_point(value));
    }
}

void EntryRun::type_digits(std::initializer_list<int> digits) {
    for (const int digit : digits) {
        click(digit_key_point(digit));
    }
}

// The middle event keeps the button down at the new place, so the release comes after a move. With
// equal points this is a plain right click.
void EntryRun::right_drag(Point from, Point to) {
    device.queue_mouse({mouse_button::right, from});
    device.queue_mouse({mouse_button::right, to});
    device.queue_mouse({0, to});
}

void EntryRun::rest() {
    device.queue_mouse({0, {0, 0}});
}

Outcome EntryRun::run() {
    System system{device};
    DataSet data_set{folder.path()};
    return run_in_process([&] { run_entry(system, data_set, state); }, failure);
}

// Rows and columns count from 1 as in text_position, hence the subtractions; the whole length must
// fit in the row.
std::string EntryRun::text_at(int row, int column, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<std::size_t>(column - 1) + i;
        text += static_cast<char>(device.page().text[row - 1][c].character);
    }
    return text;
}

int EntryRun::text_colour(int row, int column) {
    return device.page().text[row - 1][column - 1].colour;
}

namespace {

// Compares `region` of the run's page with the same region of `expected`.
::testing::AssertionResult same_region(EntryRun& run, const PageMemory& expected, Rect region) {
    return matches_picture(run.device.page(), {region.left, region.top},
                           picture_of(expected, region));
}

std::unique_ptr<PageMemory> blank_page() {
    return std::make_unique<PageMemory>();
}

}  // namespace

::testing::AssertionResult digit_cell_shows(EntryRun& run, int cell, std::optional<int> digit) {
    const Rect interior{201 + 20 * (cell - 1), 216, 219 + 20 * (cell - 1), 265};
    auto expected = blank_page();
    Canvas canvas{*expected};
    if (digit) {
        // The glyph starts from the last plotted point; black on black sets that point without
        // leaving a mark.
        canvas.plot({206 + 20 * (cell - 1), 235}, Colour::black);
        digit_glyph(canvas, *digit, {.digit = Colour::white, .move_pixel = Colour::dark_grey});
    }
    return same_region(run, *expected, interior);
}

::testing::AssertionResult value_slot_shows(EntryRun& run, int slot, std::optional<int> value) {
    const Rect tile{59 * slot, 310, 59 * slot + 43, 334};
    auto expected = blank_page();
    Canvas canvas{*expected};
    canvas.filled_box(tile, Colour::dark_grey);
    if (value) {
        canvas.plot({tile.left, tile.top}, Colour::dark_grey);
        value_tile(canvas);
        canvas.plot({59 * slot + 17, 316}, Colour::blue);
        number_glyph(canvas, *value, {.digit = Colour::white, .move_pixel = Colour::dark_grey});
    }
    return same_region(run, *expected, tile);
}

::testing::AssertionResult glyph_in_colour(const PageMemory& page,
                                           const std::function<void(Canvas&)>& glyph, Point start,
                                           Colour colour) {
    auto path = blank_page();
    Canvas canvas{*path};
    // The start pixel is the caller's move, not part of the glyph.
    canvas.plot(start, Colour::black);
    canvas.set_colour(Colour::white);
    glyph(canvas);
    for (int y = 0; y < page_height; ++y) {
        for (int x = 0; x < page_width; ++x) {
            // Only pixels the glyph drew in white are compared, so whatever surrounds it on the
            // page is ignored.
            if (path->at({x, y}) == index_of(Colour::white) &&
                page.at({x, y}) != index_of(colour)) {
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << int{page.at({x, y})}
                       << ", expected " << int{index_of(colour)};
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The fixed gap relies on one-digit numbers: three padded characters and 11 spaces make a field of
// 14.
std::string appended_lines(std::array<int, 3> digits, std::array<int, 6> values, int number) {
    const std::string zone_gap(11, ' ');
    auto padded = [](int n) {
        std::string text{" "};
        text += std::to_string(n);
        text += ' ';
        return text;
    };
    std::string text =
        padded(digits[0]) + zone_gap + padded(digits[1]) + zone_gap + padded(digits[2]) + "\r\n";
    for (const int value : values) {
        text += padded(value) + "\r\n";
    }
    // Values 7 to 11, then the fifteen table numbers, one a line.
    for (int i = 0; i < 5 + 15; ++i) {
        text += " 0 \r\n";
    }
    return text + padded(number) + "\r\n";
}

}  // namespace numerix::testing
