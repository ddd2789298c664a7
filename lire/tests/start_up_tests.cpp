/*
 * Checks the state and picture that start() leaves behind, then which keys the polling loop
 * accepts. Text is compared over whole stretches of the grid, and the drawing by single pixels at
 * edges and corners. Data files have to be written before start(), and damaged or absent ones must
 * make it throw after putting a report on row 30. The key tests queue an idle mouse reading after
 * their keys and let poll() run until the script is used up.
 */
#include "lire_fixture.h"

namespace numerix {
namespace {

struct CountCase {
    // In ascending order, because the test's name is built from the last entry.
    std::vector<int> records;
    std::vector<int> free;
    // The message panel's rows 20, 22 and 24 from column 61.
    std::string row20, row22, row24;
};

// Found by googletest through its name and argument type, and used to describe the parameter in
// place of a dump of its bytes.
void PrintTo(const CountCase& c, std::ostream* out) {
    *out << c.records.size() << " records, " << c.free.size() << " free";
}

// Joins the lire fixture with a parameter, so each case gets a fresh data folder and state.
class CountTextTest : public LireTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountTextTest, announces_the_highest_number_at_its_rows_and_columns) {
    const CountCase& c = GetParam();
    std::vector<Record> records;
    for (int number : c.records) {
        records.push_back(sample_record(number));
    }
    write_data(records);
    start();
    // Whole stretches to the last column: a text one column off fails.
    EXPECT_EQ(text_at(20, 61, 20), padded(c.row20, 20));
    EXPECT_EQ(text_at(22, 61, 20), padded(c.row22, 20));
    EXPECT_EQ(text_at(24, 61, 20), padded(c.row24, 20));
    // The array counts from 0, so this is row 22, column 67. In all four cases a letter of
    // "fichier" stands there, never a blank.
    EXPECT_EQ(device.page().text[21][66].colour, index_of(Colour::cyan));
    // Without records the number display stays empty; otherwise it begins at 1, whatever numbers
    // exist. Records 2 and 5 alone still give "fichier n° 1".
    EXPECT_EQ(text_at(24, 31, 15), c.records.empty() ? padded("", 15) : "fichier n° 1   ");
}

INSTANTIATE_TEST_SUITE_P(
    HighestNumbers, CountTextTest,
    ::testing::Values(CountCase{{}, {}, "    aucun", "   fichier", "  enregistré"},
                      CountCase{{1}, {}, "       1", "    fichier", "   enregistré"},
                      // Two Records, yet 5 announced: the count is the highest record number.
                      CountCase{{2, 5}, {1, 3, 4}, "       5", "    fichiers", "   enregistrés"},
                      CountCase{{3, 12}, {}, "      12", "   fichiers", "  enregistrés"}),
    [](const ::testing::TestParamInfo<CountCase>& info) {
        const auto& records = info.param.records;
        // Googletest needs a different name for each case, made of letters, digits and
        // underscores. The four cases give 0, 1, 5 and 12.
        return "highest_" + std::to_string(records.empty() ? 0 : records.back());
    });

// Nothing has been shown yet, so the two buttons that need an open record are grey, while "Retour"
// can be used at once.
TEST_F(LireTest, start_up_leaves_jouer_and_the_question_mark_unusable_and_the_pointer_shown) {
    write_data(sample_records({1, 2}));
    start();
    EXPECT_EQ(label_colours(device.page(), lire_screen::jouer_frame, Colour::blue),
              std::set<int>{index_of(Colour::dark_grey)});
    EXPECT_EQ(label_colours(device.page(), lire_screen::question_mark_frame, Colour::blue),
              std::set<int>{index_of(Colour::dark_grey)});
    EXPECT_EQ(label_colours(device.page(), lire_screen::retour_frame, Colour::blue),
              std::set<int>{index_of(Colour::cyan)});
    EXPECT_EQ(device.pointer_counter, 0);
    EXPECT_EQ(state.current_number, 1);
}

TEST_F(LireTest, a_missing_record_file_stops_the_program_with_a_report) {
    // No data set is written here, so the folder has no "chi.dat" to read.
    EXPECT_THROW(start(), ProgramFailure);
    EXPECT_NE(text_at(30, 1, 80).find("chi.dat"), std::string::npos) << text_at(30, 1, 80);
}

// The second value is the largest a 32-bit int can hold, so adding 1 to it anywhere would
// overflow.
TEST_F(LireTest, a_record_number_out_of_range_stops_the_program_before_it_is_shown) {
    for (const int number : {1000000, 2147483647}) {
        SCOPED_TRACE(number);
        // Takes a well-formed record and spoils just its number, so nothing else can be the cause
        // of the failure. A good record goes before it in the file.
        Record damaged = sample_record(2);
        damaged.number = number;
        write_data({sample_record(1), damaged});
        EXPECT_THROW(start(), ProgramFailure);
        // The row holds as much of the report as fits in 80 columns.
        const std::string report =
            "chi.dat: cannot read: record number " + std::to_string(number) + " on line 48";
        EXPECT_NE(text_at(30, 1, 80).find(report), std::string::npos) << text_at(30, 1, 80);
        EXPECT_EQ(text_at(lire_screen::number_row, lire_screen::number_column, 12),
                  padded("fichier n\u00b0 1", 12))
            << "the number display shows no number it cannot reach";
    }
}

struct KeyCase {
    std::uint8_t flags;
    std::uint8_t scan;
    // Stays 3 where the key must be ignored.
    int current_after;  // from 3 of 7
};

// A key fires when its flags equal the trapped ones exactly: a missing NumLock, an added CapsLock
// or a missing extended flag each leave the number alone. Starting from 3 of 7 keeps both
// directions clear of the ends of the range.
TEST_F(LireTest, trapped_keys_fire_only_on_their_exact_keyboard_state) {
    const KeyCase cases[] = {
        {arrow_flags, scan_code::right, 4},
        {arrow_flags, scan_code::up, 4},
        {arrow_flags, scan_code::left, 2},
        {arrow_flags, scan_code::down, 2},
        {key_flag::extended, scan_code::right, 3},  // NumLock off
        {arrow_flags | key_flag::caps_lock, scan_code::right, 3},
        {key_flag::num_lock, scan_code::right, 3},  // the keypad's own arrow, not the grey one
    };
    write_data(sample_records({1, 2, 3, 4, 5, 6, 7}));
    start();
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.flags) << " " << int(c.scan));
        // Put back for each case, as the state is shared by the whole loop.
        state.current_number = 3;
        key(c.flags, c.scan);
        device.queue_mouse({0, {0, 0}});
        poll();
        EXPECT_EQ(state.current_number, c.current_after);
    }
}

TEST_F(LireTest, enter_and_escape_are_silenced_by_caps_lock_while_f1_still_works) {
    write_data(sample_records({1, 2}));
    start();
    // NumLock alone would let Enter and Escape through; the added CapsLock bit is what stops them.
    key(key_flag::num_lock | key_flag::caps_lock, scan_code::enter);
    key(key_flag::num_lock | key_flag::caps_lock, scan_code::escape);
    device.queue_mouse({0, {0, 0}});
    poll();
    EXPECT_TRUE(runs.empty());
    EXPECT_FALSE(state.exit_flag);

    // Opens a record first, because the calculation needs one shown. F1 then comes with CapsLock
    // on and NumLock off, and still has to start "calcul.exe".
    press_enter();
    key(key_flag::caps_lock, scan_code::f1);
    device.queue_mouse({0, {0, 0}});
    poll();
    // Stops the test here if a run is missing, since both entries are indexed below.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].name, "affiche.exe");
    EXPECT_EQ(runs[1].name, "calcul.exe");
}

}  // namespace
}  // namespace numerix

namespace numerix {
namespace {

struct PixelCase {
    Point p;
    Colour colour;
};

// Later shapes cover parts of earlier ones, so these pixels also fix the drawing order.
// Neighbouring pairs pin an edge to the pixel: x = 24 is grey and x = 23 still black, so the left
// panel starts at 24.
TEST_F(LireTest, start_up_screen_draws_its_panels_and_number_display_frame_in_order) {
    write_data(sample_records({1}));
    start();
    const PixelCase cases[] = {
        {{24, 100}, Colour::dark_grey},
        {{436, 440}, Colour::dark_grey},
        {{23, 100}, Colour::black},
        {{460, 38}, Colour::dark_grey},
        {{616, 257}, Colour::dark_grey},
        {{617, 257}, Colour::black},
        // The message panel covers its outline's top edge but for the two end pixels.
        {{456, 267}, Colour::dark_grey},
        {{620, 267}, Colour::dark_grey},
        {{457, 267}, Colour::black},
        {{619, 267}, Colour::black},
        {{500, 421}, Colour::dark_grey},
        {{456, 300}, Colour::dark_grey},
        {{457, 266}, Colour::black},
        {{456, 266}, Colour::black},
        // The number display: grey, black, three brown rings, the black inside.
        {{209, 347}, Colour::light_grey},
        {{300, 347}, Colour::light_grey},
        {{210, 348}, Colour::black},
        {{371, 401}, Colour::black},
        {{211, 349}, Colour::brown},
        {{212, 350}, Colour::brown},
        {{213, 351}, Colour::brown},
        {{370, 400}, Colour::brown},
        {{214, 352}, Colour::black},
        {{367, 397}, Colour::black},
        {{209, 402}, Colour::dark_grey},
    };
    for (const PixelCase& c : cases) {
        // Both sides are turned into int so that a failure prints colour numbers and not
        // characters.
        EXPECT_EQ(int(pixel(c.p)), int(index_of(c.colour))) << c.p.x << "," << c.p.y;
    }
}

}  // namespace
}  // namespace numerix
