// The draw chosen with "Jouer": its text as the session hands it over, what jeu and purge act
// on, and a choice that never outlives its Record, through erases, renumberings, purges, saves
// and kills.

#include <gtest/gtest.h>

#include <functional>

#include "data/choice.h"
#include "data/data_set.h"
#include "data_fixture.h"

namespace numerix {
namespace {

using fixture::numbered;

// Record `number` holds a draw of its own: digits 1, then the number's two last digits.
Record puzzle_numbered(int number) {
    return numbered(number, {1, number / 10 % 10, number % 10});
}

Choice choice_of(int number) {
    return {number, chosen_puzzle_of(puzzle_numbered(number))};
}

TEST(ChoiceText, is_the_number_the_values_and_the_digits_and_reads_back) {
    const Choice seven{7, ChosenPuzzle{{25, 100, 9, 4, 1, 8}, {0, 8, 4}}};
    EXPECT_EQ(choice_text(seven), "7:25,100,9,4,1,8:084");
    EXPECT_EQ(choice_from_text("7:25,100,9,4,1,8:084"), seven);
    EXPECT_EQ(choice_text({5, std::nullopt}), "5");
    EXPECT_EQ(choice_from_text("5"), (Choice{5, std::nullopt}));
    EXPECT_EQ(puzzle_text(*seven.puzzle), "25 100 9 4 1 8 -> 084");
}

TEST(ChoiceText, anything_else_names_no_choice) {
    for (const char* text :
         {"", "x", "7x", "1000", "-1", "7:", "7:1,2,3,4,5:123", "7:1,2,3,4,5,6,7:123",
          "7:1,2,3,4,5,6,:123", "7:1,,3,4,5,6:123", "7:1,2,3,4,5,6:12", "7:1,2,3,4,5,6:1234",
          "7:1,2,3,4,5,6:1a3", "7:1,2,3,4,5,6:-12", "7:1,2,3,4,5,6", "7:1,2,3,4,5,6:123:4", " 7",
          "7:1,2,3,4,5,99999999999:123"}) {
        EXPECT_EQ(choice_from_text(text), std::nullopt) << text;
    }
}

class ChoiceTest : public ::testing::Test {
  protected:
    // Records carrying `numbers`, each with its own draw, and "ouv.dat" holding `open`.
    void make(const std::vector<int>& numbers, const std::string& open,
              const std::string& free_numbers = "1000\r\n") {
        std::vector<testing::FiledRecord> records;
        for (int number : numbers) {
            records.push_back({puzzle_numbered(number), Layout::b});
        }
        folder.write("chi.dat", testing::records_text(records));
        folder.write("fisup.dat", free_numbers);
        folder.write("ouv.dat", open);
    }

    // What jeu would play: the record number, or the reason there is none.
    std::string played(const std::optional<Choice>& handed) {
        auto chosen = data.chosen_record(handed);
        if (!chosen) {
            return chosen.error().describe();
        }
        if (const auto* unchosen = std::get_if<Unchosen>(&*chosen)) {
            return unchosen->file + ": " + unchosen->reason;
        }
        return "record " + std::to_string(std::get<Record>(*chosen).number);
    }

    testing::TempFolder folder;
    DataSet data{folder.path()};
};

TEST_F(ChoiceTest, jouer_names_the_number_and_tells_the_draw_its_record_holds) {
    make({1, 3}, " 0             0 \r\n", "1000\r\n 2 \r\n");
    Result<Choice> chosen = data.choose(3);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, choice_of(3));
    EXPECT_EQ(folder.read("ouv.dat"), "1,3\r\n");

    // "Jouer" acts on the number shown, which may be free.
    chosen = data.choose(2);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, (Choice{2, std::nullopt}));
    EXPECT_EQ(folder.read("ouv.dat"), "1,2\r\n");
}

TEST_F(ChoiceTest, jeu_plays_the_record_handed_over_while_it_holds_the_draw_else_ouv_dat_s) {
    struct Case {
        const char* open;
        std::optional<Choice> handed;
        const char* plays;
    };
    const Case cases[] = {
        {"1,3\r\n", std::nullopt, "record 3"},
        {" 0             0 \r\n", std::nullopt, "ouv.dat: the record-open flag is 0, not 1"},
        {"0,3\r\n", std::nullopt, "ouv.dat: the record-open flag is 0, not 1"},
        {"1,9\r\n", std::nullopt, "chi.dat: no record carries number 9"},
        {"1,0\r\n", std::nullopt, "chi.dat: no record carries number 0"},
        // Handed over, "ouv.dat" does not count: another session may have rewritten it.
        {"1,1\r\n", choice_of(3), "record 3"},
        {"0,0\r\n", choice_of(3), "record 3"},
        {"1,3\r\n", Choice{3, chosen_puzzle_of(puzzle_numbered(4))},
         "chi.dat: record 3 no longer holds the draw chosen"},
        {"1,3\r\n", choice_of(9), "chi.dat: no record carries number 9"},
        {"1,3\r\n", Choice{5, std::nullopt}, "chi.dat: no record carried number 5 when chosen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.open << (c.handed ? choice_text(*c.handed) : ""));
        make({1, 3, 4}, c.open);
        EXPECT_EQ(played(c.handed), c.plays);
    }
}

TEST_F(ChoiceTest, purge_drops_the_record_handed_over_and_leaves_another_session_s_choice) {
    make({1, 3, 4}, "1,1\r\n");  // the other session chose 1 since
    auto purged = data.purge_open_record(choice_of(3));
    ASSERT_TRUE(purged) << purged.error().describe();
    EXPECT_EQ(*purged, std::nullopt);
    EXPECT_EQ(folder.read("chi.dat"), testing::records_text({{puzzle_numbered(1), Layout::a},
                                                             {puzzle_numbered(4), Layout::a}}));
    EXPECT_EQ(folder.read("ouv.dat"), "1,1\r\n");

    // The same record of both sessions: its choice goes with it.
    make({1, 3, 4}, "1,3\r\n");
    ASSERT_TRUE(data.purge_open_record(choice_of(3)));
    EXPECT_EQ(folder.read("ouv.dat"), "0,0\r\n");
}

TEST_F(ChoiceTest, purge_deletes_nothing_of_a_record_that_no_longer_holds_the_draw_handed_over) {
    for (const Choice& handed :
         {Choice{3, chosen_puzzle_of(puzzle_numbered(4))}, choice_of(9), Choice{3, std::nullopt}}) {
        SCOPED_TRACE(choice_text(handed));
        make({1, 3, 4}, "1,3\r\n");
        const auto before = fixture::snapshot(folder);
        auto purged = data.purge_open_record(handed);
        ASSERT_TRUE(purged) << purged.error().describe();
        ASSERT_TRUE(purged->has_value());
        EXPECT_EQ((*purged)->file, "chi.dat");
        EXPECT_EQ(fixture::snapshot(folder), before);
    }
}

// Every change that takes the chosen Record away, or may give its number to another, forgets
// the choice; the others keep it.
TEST_F(ChoiceTest, a_choice_goes_with_its_record_and_only_with_it) {
    struct Case {
        const char* what;
        std::vector<int> numbers;
        const char* free_numbers;
        const char* open;
        std::function<bool(DataSet&)> change;
        const char* open_after;
    };
    const auto remove = [](int number) {
        return [number](DataSet& data) { return data.remove(number).ok(); };
    };
    const auto renumber = [](DataSet& data) { return data.renumber().ok(); };
    const auto save = [](DataSet& data) { return data.save_new(puzzle_numbered(0)).ok(); };
    const Case cases[] = {
        {"erasing it", {1, 3, 4}, "1000\r\n", "1,3\r\n", remove(3), "0,0\r\n"},
        {"erasing another", {1, 3, 4}, "1000\r\n", "1,3\r\n", remove(4), "1,3\r\n"},
        {"renumbering it onto 2", {1, 3, 4}, "1000\r\n 2 \r\n", "1,3\r\n", renumber, "0,0\r\n"},
        {"renumbering 4 onto its number",
         {1, 2, 4},
         "1000\r\n 3 \r\n",
         "1,3\r\n",
         renumber,
         "0,0\r\n"},
        {"renumbering the ones after it",
         {1, 3, 5},
         "1000\r\n 2 \r\n 4 \r\n",
         "1,1\r\n",
         renumber,
         "1,1\r\n"},
        {"saving under its free number", {1, 4}, "1000\r\n 3 \r\n", "1,3\r\n", save, "0,0\r\n"},
        {"saving under another", {1, 4}, "1000\r\n 2 \r\n", "1,3\r\n", save, "1,3\r\n"},
        {"saving next to the highest", {1, 2}, "1000\r\n", "1,3\r\n", save, "0,0\r\n"},
        {"a flag of 0 is left as it is", {1, 3, 4}, "1000\r\n", "0,3\r\n", remove(3), "0,3\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make(c.numbers, c.open, c.free_numbers);
        ASSERT_TRUE(c.change(data));
        EXPECT_EQ(folder.read("ouv.dat"), c.open_after);
    }
}

// The stale choice: "Jouer" on record 3, then record 1 erased and the records renumbered, so
// that record 3 is another draw. Neither jeu nor purge acts on it.
TEST_F(ChoiceTest, after_an_erase_and_a_renumbering_neither_jeu_nor_purge_acts_on_the_choice) {
    make({1, 2, 3}, "0,0\r\n");
    ASSERT_TRUE(data.choose(3));
    ASSERT_TRUE(data.remove(1));
    ASSERT_TRUE(data.renumber());
    const auto before = fixture::snapshot(folder);
    EXPECT_EQ(played(std::nullopt), "ouv.dat: the record-open flag is 0, not 1");
    auto purged = data.purge_open_record();
    ASSERT_TRUE(purged);
    EXPECT_TRUE(purged->has_value());
    EXPECT_EQ(fixture::snapshot(folder), before);
}

// A kill at any step of a change to the chosen Record leaves no choice that names another draw,
// nor one that a save can later make name another: whatever jeu would play then is the draw
// chosen, or nothing.
TEST_F(ChoiceTest, a_kill_at_any_step_leaves_no_choice_of_another_draw) {
    struct Case {
        const char* what;
        const char* free_numbers;
        std::function<bool(DataSet&)> change;
    };
    const Case cases[] = {
        {"erase", "1000\r\n", [](DataSet& data) { return data.remove(3).ok(); }},
        {"renumber", "1000\r\n 1 \r\n", [](DataSet& data) { return data.renumber().ok(); }},
        {"purge", "1000\r\n 1 \r\n", [](DataSet& data) { return data.purge_open_record().ok(); }},
    };
    for (const Case& c : cases) {
        int kills = 0;
        for (int step = 1;; ++step) {
            SCOPED_TRACE(::testing::Message() << c.what << ", killed at step " << step);
            testing::TempFolder killed;
            std::vector<testing::FiledRecord> records;
            for (int number : {2, 3, 4}) {
                records.push_back({puzzle_numbered(number), Layout::b});
            }
            killed.write("chi.dat", testing::records_text(records));
            killed.write("fisup.dat", c.free_numbers);
            killed.write("ouv.dat", "1,3\r\n");
            const bool was_killed = fixture::killed_at_step(killed, step, c.change);
            DataSet after{killed.path()};
            for (int save = 0; save < 3; ++save) {
                auto chosen = after.chosen_record(std::nullopt);
                ASSERT_TRUE(chosen) << chosen.error().describe();
                if (const auto* record = std::get_if<Record>(&*chosen)) {
                    EXPECT_EQ(chosen_puzzle_of(*record), *choice_of(3).puzzle)
                        << "after " << save << " saves";
                }
                ASSERT_TRUE(after.save_new(puzzle_numbered(0)));
            }
            if (!was_killed) {
                break;
            }
            ++kills;
        }
        EXPECT_GE(kills, 3) << c.what;
    }
}

}  // namespace
}  // namespace numerix
