// After a save: "Encore" starts a new entry, "Fin" and Escape end the program; and every way the
// program ends leaves the screen as it was with the four panel words in cyan.

#include <gtest/gtest.h>

#include <functional>

#include "entry_run.h"
#include "toolkit/glyphs.h"

namespace numerix::testing {
namespace {

// Puts a complete draw, 307 with the values 1 to 6, and the click on Entrer into the script.
// Nothing is saved until the test calls run(), so more input can be added behind it.
void compose_and_save(EntryRun& run) {
    run.pick_values({1, 2, 3, 4, 5, 6});
    run.type_digits({3, 0, 7});
    run.click(entrer_point);
}

// Counts the records beyond initdata's placeholder. The subtraction is unsigned and relies on that
// placeholder being in the file; a failed read is reported and counts as 0.
std::size_t records_saved(EntryRun& run) {
    auto records = DataSet{run.folder.path()}.records();
    EXPECT_TRUE(records.ok());
    return records.ok() ? records.value().size() - 1 : 0;
}

TEST(SavedState, shows_encore_and_fin_white_and_ignores_entrer_and_the_enter_keys) {
    EntryRun run;
    compose_and_save(run);
    // Three more attempts to save the same draw: the button and both Enter keys. Any one that got
    // through would raise the count below from 1 to 2.
    run.click(entrer_point);
    run.rest();
    run.key(enter_key);
    run.key(keypad_enter_key);
    run.rest();
    ASSERT_EQ(run.run(), Outcome::script_ran_out);

    EXPECT_EQ(records_saved(run), 1u);
    // The colours tell which words can be used: Entrer has gone back to light grey, while Encore
    // and Fin have turned white.
    EXPECT_TRUE(
        glyph_in_colour(run.device.page(), word_glyph_entrer, {128, 350}, Colour::light_grey));
    EXPECT_TRUE(glyph_in_colour(run.device.page(), word_glyph_encore, {218, 350}, Colour::white));
    EXPECT_TRUE(glyph_in_colour(run.device.page(), word_glyph_fin, {308, 350}, Colour::white));
}

TEST(SavedState, encore_starts_an_empty_entry_that_keeps_digits_2_and_3) {
    EntryRun run;
    compose_and_save(run);
    run.click(encore_point);
    ASSERT_EQ(run.run(), Outcome::script_ran_out);

    EXPECT_EQ(run.state.values, (std::array<int, 12>{}));
    // The draw was 3, 0, 7. Encore sets digit 1 back to 1 and leaves the other two, giving 1, 0,
    // 7.
    EXPECT_EQ(run.state.digits, (std::array{1, 0, 7}));
    // The flags, not the digits, say whether a cell is blank: a kept 0 or 7 must not count as
    // typed.
    EXPECT_EQ(run.state.cell_filled, (std::array{false, false, false}));
    for (int slot = 1; slot <= 6; ++slot) {
        EXPECT_TRUE(value_slot_shows(run, slot, std::nullopt)) << "slot " << slot;
    }
    for (int cell = 1; cell <= 3; ++cell) {
        EXPECT_TRUE(digit_cell_shows(run, cell, std::nullopt)) << "cell " << cell;
    }
    using Word = std::pair<Point, void (*)(Canvas&)>;
    for (const auto& [start, word] :
         {Word{{128, 350}, word_glyph_entrer}, Word{{218, 350}, word_glyph_encore},
          Word{{308, 350}, word_glyph_fin}}) {
        EXPECT_TRUE(glyph_in_colour(run.device.page(), word, start, Colour::light_grey));
    }
    // The message box is black again inside the frame the save drew.
    EXPECT_EQ(run.pixel({520, 330}), index_of(Colour::black));
    EXPECT_EQ(run.pixel({456, 265}), index_of(Colour::dark_grey));
    // At 0 the pointer is shown, at -1 it is hidden. Every hiding during the redraw must therefore
    // have been matched by a showing.
    EXPECT_EQ(run.device.pointer_counter, 0);
}

// Enter is pressed twice in the second entry. The first press finds six values but blank cells and
// is refused; the second comes after 5, 1, 2 are typed and saves.
TEST(SavedState, the_next_entry_takes_only_digits_typed_for_it_and_the_next_number) {
    EntryRun run;
    compose_and_save(run);
    run.click(encore_point);
    run.pick_values({100, 75, 50, 25, 10, 9});
    // The cells are blank: the 0 and 7 kept from the first entry are not this draw's.
    run.rest();
    run.key(enter_key);
    run.type_digits({5, 1, 2});
    run.rest();
    run.key(enter_key);
    run.rest();
    ASSERT_EQ(run.run(), Outcome::script_ran_out);

    // One tone for two presses of Enter: only the first was refused. Had the kept digits counted,
    // it would have saved 107 without a sound.
    EXPECT_EQ(run.device.tones, (std::vector<ToneRecord>{{70, 10}}));
    auto records = DataSet{run.folder.path()}.records();
    ASSERT_TRUE(records.ok());
    // The placeholder, the draw saved by compose_and_save and the new one, which is last.
    ASSERT_EQ(records->size(), 3u);
    const Record& second = records->back();
    EXPECT_EQ(second.number, 2);
    EXPECT_EQ(second.digits, (std::array{5, 1, 2}));
    // The array has eleven places; the five not listed are zero, so no value of the first entry
    // may linger behind the six new ones.
    EXPECT_EQ(second.values, (std::array<int, 11>{100, 75, 50, 25, 10, 9}));
    EXPECT_EQ(run.text_at(23, 62, 13), "fichier n\xF8 2 ");
}

// A way to end the program, and how many records it must leave beyond the placeholder.
struct EndingCase {
    const char* what;
    std::function<void(EntryRun&)> script;
    std::size_t records;
};

// All three scripts place the values 1 to 6, which lets the check of slot 6 below serve each of
// them as proof that the screen was kept.
TEST(ProgramEnd, escape_and_fin_end_with_the_four_panel_words_cyan_and_the_screen_kept) {
    const EndingCase cases[] = {
        {"Fin after a save",
         [](EntryRun& run) {
             compose_and_save(run);
             run.click(fin_point);
         },
         1},
        {"Escape after a save",
         [](EntryRun& run) {
             compose_and_save(run);
             run.rest();
             run.key(escape_key);
             run.rest();
         },
         1},
        {"Escape while composing",
         [](EntryRun& run) {
             run.pick_values({1, 2, 3, 4, 5, 6});
             run.rest();
             run.key(escape_key);
             run.rest();
         },
         0},
    };
    // word_glyph_jouer also takes a placement, so it is wrapped to fit glyph_in_colour, which
    // calls a drawing function with the canvas alone.
    const auto jouer = [](Canvas& canvas) { word_glyph_jouer(canvas, JouerPlacement::panel_word); };
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(c.what);
        EntryRun run;
        c.script(run);
        ASSERT_EQ(run.run(), Outcome::program_ended);

        EXPECT_EQ(records_saved(run), c.records);
        EXPECT_TRUE(glyph_in_colour(run.device.page(), jouer, {500, 44}, Colour::cyan));
        EXPECT_TRUE(
            glyph_in_colour(run.device.page(), word_glyph_quitter, {500, 74}, Colour::cyan));
        EXPECT_TRUE(
            glyph_in_colour(run.device.page(), word_glyph_fichiers, {500, 104}, Colour::cyan));
        EXPECT_TRUE(
            glyph_in_colour(run.device.page(), word_glyph_enregistrer, {500, 134}, Colour::cyan));
        // Sauvegarder and the question mark are not among the four words and must keep the dark
        // grey they have from the start.
        EXPECT_TRUE(glyph_in_colour(run.device.page(), word_glyph_sauvegarder, {500, 194},
                                    Colour::dark_grey));
        EXPECT_TRUE(
            glyph_in_colour(run.device.page(), question_mark_glyph, {580, 44}, Colour::dark_grey));
        EXPECT_TRUE(value_slot_shows(run, 6, 6)) << "the screen is not cleared";
        EXPECT_EQ(run.device.pointer_counter, -1) << "the pointer is hidden";
    }
}

// Escape arrives between two readings with the button held, so it has to be noticed inside the
// tracking of the button. If it were left until the release, the last reading would raise the
// button and its edge would be light grey.
TEST(ProgramEnd, escape_while_a_button_is_held_ends_the_program_with_the_button_left_sunken) {
    EntryRun run;
    const Point held = value_button_point(1);
    run.device.queue_mouse({mouse_button::left, held});  // the pass sees the press
    run.device.queue_mouse({mouse_button::left, held});  // the tracking's first reading
    run.key(escape_key);
    run.device.queue_mouse({mouse_button::left, held});
    run.device.queue_mouse({0, {300, 20}});  // released outside: the button would come up
    ASSERT_EQ(run.run(), Outcome::program_ended);

    // Value button 1's top-left edge: black while sunken, light grey once raised.
    EXPECT_EQ(run.pixel({45, 121}), index_of(Colour::black));
    EXPECT_TRUE(glyph_in_colour(run.device.page(), word_glyph_quitter, {500, 74}, Colour::cyan));
    // The press never became a click, so no value may have been placed.
    EXPECT_EQ(run.state.values[1], 0);
}

TEST(ProgramEnd, a_key_other_than_those_trapped_does_nothing) {
    EntryRun run;
    run.pick_values({1, 2, 3, 4, 5, 6});
    run.rest();
    // A key is trapped by its flags and scan code together. The scan code of Escape or Enter with
    // other flags is a different key and must neither end the program nor save.
    run.key({0, scan_code::escape});  // Escape without NumLock
    run.key({key_flag::extended, scan_code::enter});
    run.rest();
    ASSERT_EQ(run.run(), Outcome::script_ran_out);
    EXPECT_FALSE(run.state.done);
}

}  // namespace
}  // namespace numerix::testing
