// jeu as a program on a headless display, played on the keypad as a person plays it.

#include <gtest/gtest.h>

#include <functional>

#include "data/data_set.h"
#include "data/scores.h"
#include "jeu/screen.h"
#include "testing/data_set/data_set_files.h"
#include "testing/headless/headless.h"

namespace numerix {
namespace {

using namespace std::chrono_literals;

// The draw 100 75 50 25 3 6 -> 357 as Record 4, chosen with "Jouer".
void choose_puzzle(testing::HeadlessDisplay& display) {
    Record record;
    record.digits = {3, 5, 7};
    record.values = {100, 75, 50, 25, 3, 6};
    record.number = 4;
    testing::write_data_set(display.folder(), {.records = {{record, Layout::b}}, .chosen = 4});
}

::testing::AssertionResult keys(testing::HeadlessDisplay& display,
                                std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (auto pressed = display.key(name); !pressed) {
            return pressed << " (" << name << ")";
        }
        if (auto idle = display.wait_idle(); !idle) {
            return idle << " (after " << name << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(JeuProgram, a_round_played_on_the_keypad_is_on_disk_before_the_end_screen_waits) {
    testing::HeadlessDisplay display;
    choose_puzzle(display);
    auto jeu = display.start("jeu", {"--seconds", "600"});
    ASSERT_TRUE(display.wait_idle()) << jeu.output();
    EXPECT_TRUE(display.pointer().visible());
    ASSERT_TRUE(keys(display, {"kp3", "kp-", "kp5", "kp3", "kp*", "kp6", "kp3", "kp+"}));
    EXPECT_NE(display.text_row(jeu_screen::message_row).find("choisir le second nombre"),
              std::string::npos);
    ASSERT_TRUE(keys(display, {"kp2"}));

    EXPECT_EQ(display.files().read(data_file::scores).substr(0, 13), "4,357,357,10,");
    EXPECT_NE(display.text_row(jeu_screen::step_rows[2]).find("282 + 75 = 357"), std::string::npos);
    EXPECT_TRUE(jeu.running()) << "the end screen waits";
    ASSERT_TRUE(display.key("kpenter"));
    EXPECT_EQ(jeu.wait_for_exit(), 0) << jeu.output();
}

TEST(JeuProgram, with_no_draw_chosen_it_says_so_and_ends_with_status_1) {
    testing::HeadlessDisplay display;
    ASSERT_TRUE(DataSet{display.folder()}.initialise());
    auto jeu = display.start("jeu");
    EXPECT_EQ(jeu.wait_for_exit(), 1);
    EXPECT_NE(jeu.output().find("jeu: ouv.dat: aucun tirage choisi"), std::string::npos)
        << jeu.output();
    EXPECT_EQ(display.text_row(text_rows).rfind("jeu: ouv.dat: aucun tirage choisi", 0), 0u);
    EXPECT_FALSE(display.files().contains(data_file::scores));
}

// A dealt round's end screen waits for "Encore" or "Retour", by their buttons or their keys; a
// click elsewhere, or another key, does nothing.
TEST(JeuProgram, a_dealt_rounds_end_screen_ends_only_with_encore_or_retour) {
    const struct {
        const char* how;
        std::function<::testing::AssertionResult(testing::HeadlessDisplay&)> end;
    } cases[] = {
        {"the Encore button",
         [](testing::HeadlessDisplay& d) {
             return d.click({540, 165});
         }},
        {"the Retour button",
         [](testing::HeadlessDisplay& d) {
             return d.click({540, 205});
         }},
        {"Enter", [](testing::HeadlessDisplay& d) { return d.key("enter"); }},
        {"the space bar",
         [](testing::HeadlessDisplay& d) {
             return d.key(KeyPress{key_flag::num_lock, 57});
         }},
        {"Escape", [](testing::HeadlessDisplay& d) { return d.key("escape"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        testing::HeadlessDisplay display;
        choose_puzzle(display);
        auto jeu = display.start("jeu", {"--dealt"});
        ASSERT_TRUE(display.wait_idle()) << jeu.output();
        ASSERT_TRUE(keys(display, {"kpenter"}));
        EXPECT_NE(display.text_row(jeu_screen::dismissal_row).find("Entrée : Encore"),
                  std::string::npos);
        ASSERT_TRUE(display.click({300, 460}));
        ASSERT_TRUE(keys(display, {"a", "kp1"}));
        EXPECT_TRUE(jeu.running()) << "a click elsewhere or another key does nothing";
        ASSERT_TRUE(c.end(display));
        EXPECT_EQ(jeu.wait_for_exit(), 0) << jeu.output();
    }
}

}  // namespace
}  // namespace numerix
