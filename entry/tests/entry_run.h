#pragma once
// Runs entry in process on a scripted mouse and keyboard, in a fresh data folder made by
// initdata, and keeps what the program left: the page, the entry state, the files.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "data/data_set.h"
#include "entry/entry.h"
#include "runtime/system.h"
#include "testing/in_process/in_process.h"
#include "testing/in_process/scripted_device.h"
#include "testing/temp_folder.h"

namespace numerix::testing {

// Where the buttons are, as a person aims at them.
Point value_button_point(int value);
Point digit_key_point(int digit);
inline constexpr Point entrer_point{140, 358};
inline constexpr Point encore_point{230, 358};
inline constexpr Point fin_point{320, 358};
// The middle of digit cell `cell` (1 to 3) and of value slot `slot` (1 to 6).
Point digit_cell_point(int cell);
Point value_slot_point(int slot);

inline constexpr KeyPress enter_key{key_flag::num_lock, scan_code::enter};
inline constexpr KeyPress keypad_enter_key{key_flag::extended | key_flag::num_lock,
                                           scan_code::enter};
inline constexpr KeyPress escape_key{key_flag::num_lock, scan_code::escape};

class EntryRun {
  public:
    EntryRun();

    // The script, in the order the user acts.
    void click(Point p) { device.queue_click(p); }
    void pick_values(std::initializer_list<int> values);
    void type_digits(std::initializer_list<int> digits);
    // A right press at `from`, dragged to `to` and released there.
    void right_drag(Point from, Point to);
    // The mouse at rest: the next pass of a loop sees nothing pressed.
    void rest();
    void key(KeyPress press) { device.queue_key(press); }

    Outcome run();

    // The text grid from (row, column) on, as printed (code page 850 bytes).
    std::string text_at(int row, int column, std::size_t length);
    int text_colour(int row, int column);
    int pixel(Point p) { return device.page().at(p); }

    TempFolder folder;
    ScriptedDevice device;
    EntryState state;
    std::optional<FileError> failure;
};

// Digit cell `cell` shows `digit` as the digit glyph drawn at its digit point on black, or
// nothing (all black) when `digit` is empty.
::testing::AssertionResult digit_cell_shows(EntryRun& run, int cell, std::optional<int> digit);
// Value slot `slot` shows a value tile with `value` on it, or the panel's face colour.
::testing::AssertionResult value_slot_shows(EntryRun& run, int slot, std::optional<int> value);
// Every pixel of `glyph` drawn from `start` is `colour` on the page.
::testing::AssertionResult glyph_in_colour(const PageMemory& page,
                                           const std::function<void(Canvas&)>& glyph, Point start,
                                           Colour colour);

// The lines of one Record as entry appends it to "chi.dat", written out by hand.
std::string appended_lines(std::array<int, 3> digits, std::array<int, 6> values, int number);

}  // namespace numerix::testing
