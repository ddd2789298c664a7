// Composing an entry: digits typed on the keypad, values picked, cells and slots cleared with the
// right button, and when "Entrer" may be used.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "entry_run.h"
#include "testing/in_process/hit_edges.h"
#include "toolkit/glyphs.h"

namespace numerix::testing {
namespace {

using Cells = std::array<std::optional<int>, 3>;
constexpr std::nullopt_t empty = std::nullopt;

::testing::AssertionResult cells_show(EntryRun& run, const Cells& cells) {
    // Stops at the first wrong cell, so the message names that cell.
    for (int cell = 1; cell <= 3; ++cell) {
        auto shown = digit_cell_shows(run, cell, cells[static_cast<std::size_t>(cell - 1)]);
        if (!shown) {
            return shown << " in digit cell " << cell;
        }
    }
    return ::testing::AssertionSuccess();
}

// The shown cells and the stored digits are listed apart because they can differ: at the start
// digit 1 is stored as 1 while its cell is blank.
struct TypingCase {
    const char* what;
    std::vector<int> typed;
    Cells shown;
    std::array<int, 3> digits;  // as the entry state holds them
};

// In the third case the 0 leaves cell 1 blank and the digits at {1, 0, 0}; the 5 then replaces
// that initial 1, giving {5, 0, 0}. In the second case the same 0 is accepted, because cell 1 is
// already filled.
TEST(DigitKeypad, typed_digits_fill_the_cells_left_to_right) {
    const TypingCase cases[] = {
        {"a first 0 is ignored", {0}, {}, {1, 0, 0}},
        {"a 0 after the first digit counts", {1, 0, 0}, {1, 0, 0}, {1, 0, 0}},
        {"the digit after an ignored 0 goes into cell 1", {0, 5}, {5, empty, empty}, {5, 0, 0}},
        {"a fourth digit is dropped", {9, 8, 7, 6}, {9, 8, 7}, {9, 8, 7}},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.what);
        EntryRun run;
        for (const int digit : c.typed) {
            run.type_digits({digit});
        }
        // Running out of script is the expected end when nothing in the script ends the program.
        // It is an ASSERT because the page and state checks below mean little after any other
        // outcome.
        ASSERT_EQ(run.run(), Outcome::script_ran_out);
        EXPECT_TRUE(cells_show(run, c.shown));
        EXPECT_EQ(run.state.digits, c.digits);
    }
}

struct CellClearCase {
    const char* what;
    int pressed_in;
    int released_in;
    Cells shown;
    std::array<int, 3> digits;
};

// The third case shows that press and release must be in the same cell. Clearing cell 1 stores 0
// there and does not bring back the 1 that the state starts with, hence {0, 2, 3}.
TEST(DigitKeypad, a_right_click_clears_the_cell_it_went_down_and_up_in) {
    const CellClearCase cases[] = {
        {"pressed and released in cell 2", 2, 2, {1, empty, 3}, {1, 0, 3}},
        {"pressed and released in cell 1", 1, 1, {empty, 2, 3}, {0, 2, 3}},
        {"pressed in cell 1, released over cell 2", 1, 2, {1, 2, 3}, {1, 2, 3}},
    };
    for (const CellClearCase& c : cases) {
        SCOPED_TRACE(c.what);
        EntryRun run;
        run.type_digits({1, 2, 3});
        run.right_drag(digit_cell_point(c.pressed_in), digit_cell_point(c.released_in));
        ASSERT_EQ(run.run(), Outcome::script_ran_out);
        EXPECT_TRUE(cells_show(run, c.shown));
        EXPECT_EQ(run.state.digits, c.digits);
    }
}

// The digit goes into the first blank cell and not after the last one typed: {1, blank, 3} and a 7
// give {1, 7, 3}.
TEST(DigitKeypad, a_cleared_cell_takes_the_next_typed_digit) {
    EntryRun run;
    run.type_digits({1, 2, 3});
    run.right_drag(digit_cell_point(2), digit_cell_point(2));
    run.type_digits({7});
    ASSERT_EQ(run.run(), Outcome::script_ran_out);
    EXPECT_TRUE(cells_show(run, {1, 7, 3}));
    EXPECT_EQ(run.state.digits, (std::array{1, 7, 3}));
}

using Values = std::array<int, 6>;

// Slot n is kept at index n of the state's values, so index 0 is skipped and the copy ends after
// slot 6. The result counts from 0: slot 1 is its element 0.
Values slot_values(const EntryState& state) {
    Values values{};
    std::copy(state.values.begin() + 1, state.values.begin() + 7, values.begin());
    return values;
}

::testing::AssertionResult slots_show(EntryRun& run, const Values& values) {
    for (int slot = 1; slot <= 6; ++slot) {
        const int value = values[static_cast<std::size_t>(slot - 1)];
        auto shown =
            value_slot_shows(run, slot, value == 0 ? std::nullopt : std::optional<int>{value});
        if (!shown) {
            return shown << " in value slot " << slot;
        }
    }
    return ::testing::AssertionSuccess();
}

// The state and the picture are checked separately, so a value stored but not drawn, or drawn but
// not stored, fails. After three picks last_slot is 3, the slot filled last.
TEST(ValueButtons, picked_values_fill_the_slots_left_to_right) {
    EntryRun run;
    run.pick_values({100, 7, 25});
    ASSERT_EQ(run.run(), Outcome::script_ran_out);
    EXPECT_EQ(slot_values(run.state), (Values{100, 7, 25, 0, 0, 0}));
    EXPECT_TRUE(slots_show(run, {100, 7, 25, 0, 0, 0}));
    EXPECT_EQ(run.state.last_slot, 3);
}

// With all six slots full, the 75 must neither replace a value nor stay behind as the selected
// one, which is why selected_value has to be 0 at the end.
TEST(ValueButtons, a_seventh_value_changes_nothing) {
    EntryRun run;
    run.pick_values({1, 2, 3, 4, 5, 6, 75});
    ASSERT_EQ(run.run(), Outcome::script_ran_out);
    EXPECT_EQ(slot_values(run.state), (Values{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(slots_show(run, {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(run.state.selected_value, 0);
}

// The press is in the middle of button 50 and the release straight above it at y = 150. The upper
// row covers y 120 to 142 and the lower one 160 to 182, so the release falls between them and hits
// no button.
TEST(ValueButtons, a_release_outside_the_button_picks_nothing) {
    EntryRun run;
    run.device.queue_mouse({mouse_button::left, value_button_point(50)});
    run.device.queue_mouse({0, {value_button_point(50).x, 150}});
    ASSERT_EQ(run.run(), Outcome::script_ran_out);
    EXPECT_EQ(slot_values(run.state), (Values{}));
}

// One button with the means to test it: `before` queues what the button needs in order to act, and
// `acted` tells from the state or the outcome whether it did.
struct ButtonEdgeCase {
    std::string what;
    Rect hit;  // as designed, written out here and not taken from the layout
    std::function<void(EntryRun&)> before;
    std::function<bool(EntryRun&, Outcome)> acted;
};

// Every button of the screen, with what it does when it acts.
std::vector<ButtonEdgeCase> button_edge_cases() {
    std::vector<ButtonEdgeCase> cases;
    constexpr std::array values{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 25, 50, 75, 100};
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The same grid as in value_button_point, but giving the top-left corner. Value 75 has
        // index 12, so x = 44 + 55 * 5 = 319 and y = 160, and its rectangle runs from (319, 160)
        // to (363, 182).
        const int x = 44 + 55 * static_cast<int>(i % 7);
        const int y = i < 7 ? 120 : 160;
        cases.push_back(
            {"value button " + std::to_string(values[i]),
             {x, y, x + 44, y + 22},
             [](EntryRun&) {},
             [value = values[i]](EntryRun& run, Outcome) { return run.state.values[1] == value; }});
    }
    // Digit 1 goes first, so that a 0 is not the refused leading one.
    for (int digit = 0; digit <= 9; ++digit) {
        // The hit rectangle starts one pixel inside the key's corner. Digit 6 has x = 305 + 50 =
        // 355 and y = 200 + 25 = 225, so it is hit from (356, 226) to (378, 248). Key 0 has the
        // same right edge, 378, but begins at the left column.
        const int x = digit == 0 ? 305 : 305 + 25 * ((digit - 1) % 3);
        const int y = digit == 0 ? 275 : 200 + 25 * ((digit - 1) / 3);
        const int right = digit == 0 ? 378 : x + 23;
        cases.push_back({"digit key " + std::to_string(digit),
                         {x + 1, y + 1, right, y + 23},
                         [](EntryRun& run) { run.type_digits({1}); },
                         [digit](EntryRun& run, Outcome) {
                             // Index 1 is the second cell, as digit 1 was typed beforehand. The
                             // filled flag is needed for key 0: digits[1] is 0 before any click,
                             // so the digit alone could not tell a hit from a miss.
                             return run.state.cell_filled[1] && run.state.digits[1] == digit;
                         }});
    }
    // Queues a complete entry, without which "Entrer" stays greyed and a click on it does nothing.
    const auto compose = [](EntryRun& run) {
        run.pick_values({1, 2, 3, 4, 5, 6});
        run.type_digits({3, 0, 7});
    };
    // Captures compose by value because the returned cases keep this lambda after the function has
    // ended.
    const auto compose_and_save = [compose](EntryRun& run) {
        compose(run);
        run.click(entrer_point);
    };
    // Each run has a fresh folder, so its first save gets number 1; a missed click leaves the
    // number at 0.
    cases.push_back({"Entrer", {101, 346, 179, 371}, compose, [](EntryRun& run, Outcome) {
                         return run.state.record_number == 1;
                     }});
    // "Encore" and "Fin" are tried after a save. A click that misses leaves the program waiting,
    // so awaiting_encore stays true.
    cases.push_back({"Encore", {190, 346, 270, 371}, compose_and_save, [](EntryRun& run, Outcome) {
                         return !run.state.awaiting_encore;
                     }});
    // "Fin" is recognised by the outcome: a hit ends the program, while a miss lets the script run
    // out.
    cases.push_back({"Fin", {280, 346, 360, 371}, compose_and_save, [](EntryRun&, Outcome outcome) {
                         return outcome == Outcome::program_ended;
                     }});
    return cases;
}

// Each point gets a run of its own, since a click that acts changes the state and would spoil the
// next point. The points just outside guard against a rectangle that is too large, those inside
// against one that is too small.
TEST(HitRectangles, every_button_acts_at_each_inner_edge_of_its_hit_rectangle_and_not_outside) {
    for (const ButtonEdgeCase& c : button_edge_cases()) {
        const HitEdges edges = hit_edges(c.hit);
        for (const bool inside : {true, false}) {
            for (const Point p : inside ? edges.inside : edges.outside) {
                SCOPED_TRACE(::testing::Message() << c.what << " at " << p.x << ", " << p.y);
                EntryRun run;
                c.before(run);
                run.click(p);
                // Gives the loop a pass with no button down after the click, before the script
                // runs out.
                run.rest();
                const Outcome outcome = run.run();
                // `inside` is also the expected answer: the button must act for the inner points
                // and must not for the outer ones.
                EXPECT_EQ(c.acted(run, outcome), inside);
            }
        }
    }
}

// `left` is what remains in the slots after the drag, not a side of the screen.
struct SlotClearCase {
    const char* what;
    Point pressed;
    Point released;
    Values left;
};

// Unlike the digit cells, only the release decides which slot is cleared. Slot 1 covers x 59 to
// 102 and slot 2 starts at 118, so x = 110 is in the gap: a press there counts, a release there
// clears nothing. The release at y = 333 is still on the drawn tile, which reaches 334, yet clears
// nothing, so the sensitive band ends above the tile's lower edge.
TEST(ValueSlots, a_right_release_over_a_slot_clears_it_wherever_the_press_began_in_the_band) {
    const SlotClearCase cases[] = {
        {"pressed and released over slot 4",
         value_slot_point(4),
         value_slot_point(4),
         {1, 2, 3, 0, 5, 6}},
        {"pressed over slot 1, released over slot 4",
         value_slot_point(1),
         value_slot_point(4),
         {1, 2, 3, 0, 5, 6}},
        {"pressed over slot 6, released over slot 4",
         value_slot_point(6),
         value_slot_point(4),
         {1, 2, 3, 0, 5, 6}},
        {"pressed in the gap before slot 2, released over slot 2",
         {110, 320},
         value_slot_point(2),
         {1, 0, 3, 4, 5, 6}},
        {"released between slots 1 and 2", value_slot_point(1), {110, 320}, {1, 2, 3, 4, 5, 6}},
        {"released below the band",
         value_slot_point(3),
         {value_slot_point(3).x, 333},
         {1, 2, 3, 4, 5, 6}},
    };
    for (const SlotClearCase& c : cases) {
        SCOPED_TRACE(c.what);
        EntryRun run;
        run.pick_values({1, 2, 3, 4, 5, 6});
        run.right_drag(c.pressed, c.released);
        ASSERT_EQ(run.run(), Outcome::script_ran_out);
        EXPECT_EQ(slot_values(run.state), c.left);
        EXPECT_TRUE(slots_show(run, c.left));
    }
}

// Clearing a slot makes room again after six picks, and the other values keep their places: 25
// takes slot 3 and nothing moves up.
TEST(ValueSlots, a_value_picked_after_a_clear_goes_into_the_cleared_slot) {
    EntryRun run;
    run.pick_values({1, 2, 3, 4, 5, 6});
    run.right_drag(value_slot_point(3), value_slot_point(3));
    run.pick_values({25});
    ASSERT_EQ(run.run(), Outcome::script_ran_out);
    EXPECT_EQ(slot_values(run.state), (Values{1, 2, 25, 4, 5, 6}));
    EXPECT_TRUE(slots_show(run, {1, 2, 25, 4, 5, 6}));
}

struct EntrerCase {
    const char* what;
    std::function<void(EntryRun&)> script;
    bool enabled;
};

// Covers both directions: a missing or cleared item keeps or turns the button grey, and filling
// the gap again turns it white.
TEST(EntrerButton, is_white_only_with_six_values_and_three_typed_digits) {
    const auto complete = [](EntryRun& run) {
        run.pick_values({1, 2, 3, 4, 5, 6});
        run.type_digits({4, 5, 6});
    };
    // The scripts may capture `complete` by reference, since they are all called before this test
    // returns.
    const EntrerCase cases[] = {
        {"six values and three digits", complete, true},
        {"six values and two digits",
         [](EntryRun& run) {
             run.pick_values({1, 2, 3, 4, 5, 6});
             run.type_digits({4, 5});
         },
         false},
        {"five values and three digits",
         [](EntryRun& run) {
             run.pick_values({1, 2, 3, 4, 5});
             run.type_digits({4, 5, 6});
         },
         false},
        {"a digit cell cleared afterwards",
         [&](EntryRun& run) {
             complete(run);
             run.right_drag(digit_cell_point(2), digit_cell_point(2));
         },
         false},
        {"a value slot cleared afterwards",
         [&](EntryRun& run) {
             complete(run);
             run.right_drag(value_slot_point(5), value_slot_point(5));
         },
         false},
        {"the cleared cell typed again",
         [&](EntryRun& run) {
             complete(run);
             run.right_drag(digit_cell_point(2), digit_cell_point(2));
             run.type_digits({9});
         },
         true},
    };
    for (const EntrerCase& c : cases) {
        SCOPED_TRACE(c.what);
        EntryRun run;
        c.script(run);
        ASSERT_EQ(run.run(), Outcome::script_ran_out);
        EXPECT_EQ(run.state.entrer_enabled, c.enabled);
        // The flag and the drawn word are checked apart, because the state could change without
        // the word being drawn again.
        EXPECT_TRUE(glyph_in_colour(run.device.page(), word_glyph_entrer, {128, 350},
                                    c.enabled ? Colour::white : Colour::light_grey));
    }
}

TEST(EntrerButton, once_white_is_not_drawn_again_while_nothing_happens) {
    EntryRun run;
    run.pick_values({1, 2, 3, 4, 5, 6});
    run.type_digits({4, 5, 6});
    // Queued before the idle count starts, so that the last digit's release is followed by a pass
    // with nothing pressed.
    run.rest();
    std::uint32_t generation = 0;
    int idle_passes = 0;
    // Called when the queue is empty. The first call notes the page's generation, later calls let
    // the loop go on, and the twentieth ends the run, so the comparison spans the calls from the
    // first to the twentieth.
    run.device.on_exhausted = [&] {
        if (idle_passes == 0) {
            generation = run.device.page().generation.load();
        }
        if (++idle_passes == 20) {
            // Ends the run as script_ran_out; without it the program would idle for ever.
            throw ScriptExhausted{};
        }
    };
    ASSERT_EQ(run.run(), Outcome::script_ran_out);
    EXPECT_EQ(run.device.page().generation.load(), generation) << "the page changed while idle";
    EXPECT_TRUE(glyph_in_colour(run.device.page(), word_glyph_entrer, {128, 350}, Colour::white));
}

// One digit is missing, so the click lands on the button while it is disabled. A record number
// still at 0 shows that nothing was saved.
TEST(EntrerButton, does_nothing_while_greyed) {
    EntryRun run;
    run.pick_values({1, 2, 3, 4, 5, 6});
    run.type_digits({4, 5});
    run.click(entrer_point);
    ASSERT_EQ(run.run(), Outcome::script_ran_out);
    EXPECT_FALSE(run.state.done);
    EXPECT_EQ(run.state.record_number, 0);
    // Not drawn sunken either: the top-left edge is still light grey.
    EXPECT_EQ(run.pixel({101, 347}), index_of(Colour::light_grey));
}

// With an empty script the run stops as soon as entry wants input, so this sees the state and page
// as set up. The stored 1 has no glyph: all three cells must be black.
TEST(StartOfEntry, digit_1_is_1_and_the_display_empty) {
    EntryRun run;
    ASSERT_EQ(run.run(), Outcome::script_ran_out);
    EXPECT_EQ(run.state.digits, (std::array{1, 0, 0}));
    EXPECT_TRUE(cells_show(run, {}));
    EXPECT_EQ(run.device.pointer_counter, 0) << "the pointer is shown";
}

}  // namespace
}  // namespace numerix::testing
