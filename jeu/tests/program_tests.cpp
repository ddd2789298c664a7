// jeu as a program on a headless display, played on the keypad as a person plays it.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "data/data_set.h"
#include "data/scores.h"
#include "jeu/screen.h"
#include "testing/data_set/data_set_files.h"
#include "testing/headless/headless.h"
#include "testing/in_process/hit_edges.h"

namespace numerix {
namespace {

using namespace std::chrono_literals;

// The draw 100 75 50 25 3 6 -> 357 as Record 4, chosen with "Jouer".
void choose_puzzle(testing::HeadlessDisplay& display) {
    testing::write_data_set(display.folder(), testing::chosen_draw_357());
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

// The characters of the main keyboard as a layout types them: US ones through numerix-ctl type,
// a French keyboard's by their own keys (1 to 6 with Shift, - on the key of 6, * beside Enter,
// / with Shift on the key right of the semicolon's place, + with Shift on =).
using TypeOn = std::function<::testing::AssertionResult(testing::HeadlessDisplay&, const char*)>;

::testing::AssertionResult type_us(testing::HeadlessDisplay& display, const char* text) {
    const auto run = display.ctl({"type", text});
    return run.status == 0 ? ::testing::AssertionSuccess()
                           : ::testing::AssertionFailure() << run.err;
}

::testing::AssertionResult type_french(testing::HeadlessDisplay& display, const char* text) {
    constexpr std::uint8_t plain = key_flag::num_lock;
    constexpr std::uint8_t shift = key_flag::num_lock | key_flag::left_shift;
    for (const char* c = text; *c; ++c) {
        const std::uint8_t scan = *c >= '1' && *c <= '6' ? static_cast<std::uint8_t>(*c - '1' + 2)
                                  : *c == '-'            ? 7
                                  : *c == '*'            ? 43
                                  : *c == '/'            ? 52
                                  : *c == '+'            ? 13
                                                         : 45;  // x
        const bool shifted = (*c >= '1' && *c <= '6') || *c == '/' || *c == '+';
        if (auto sent =
                display.key(KeyPress{shifted ? shift : plain, scan, static_cast<char32_t>(*c)});
            !sent) {
            return sent << " (" << *c << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(JeuProgram, the_main_keyboard_plays_by_the_characters_typed_on_a_us_or_a_french_layout) {
    const std::pair<const char*, TypeOn> layouts[] = {{"US", type_us}, {"French", type_french}};
    for (const auto& [layout, type] : layouts) {
        SCOPED_TRACE(layout);
        testing::HeadlessDisplay display;
        choose_puzzle(display);
        auto jeu = display.start("jeu", {"--seconds", "600"});
        ASSERT_TRUE(display.wait_idle()) << jeu.output();
        const auto step_row = [&](int step) {
            return display.text_row(jeu_screen::step_rows[static_cast<std::size_t>(step)]);
        };
        ASSERT_TRUE(type(display, "3-53*61/43+12x3"));
        ASSERT_TRUE(display.wait_idle());
        const char* steps[] = {"50 - 3 = 47", "47 x 6 = 282", "100 / 25 = 4", "282 + 4 = 286",
                               "75 x 286 = 21450"};
        for (int step = 0; step < 5; ++step) {
            EXPECT_NE(step_row(step).find(steps[step]), std::string::npos)
                << "[" << step_row(step) << "]";
        }
        // Backspace and Delete each take back a step; Enter validates what is left.
        ASSERT_TRUE(keys(display, {"backspace", "delete"}));
        EXPECT_EQ(step_row(3).find("282 + 4"), std::string::npos) << step_row(3);
        ASSERT_TRUE(keys(display, {"enter"}));
        EXPECT_EQ(display.files().read(data_file::scores).substr(0, 14), "4,357,282,0,3,");
        ASSERT_TRUE(display.key("escape"));
        EXPECT_EQ(jeu.wait_for_exit(), 0) << jeu.output();
    }
}

TEST(JeuProgram, with_one_number_left_the_message_says_no_step_is_left_and_points_to_valider) {
    testing::HeadlessDisplay display;
    choose_puzzle(display);
    auto jeu = display.start("jeu", {"--seconds", "600"});
    ASSERT_TRUE(display.wait_idle()) << jeu.output();
    const auto message = [&] { return display.text_row(jeu_screen::message_row); };
    ASSERT_TRUE(type_us(display, "1+21+31+41+5"));
    ASSERT_TRUE(display.wait_idle());
    EXPECT_NE(message().find("choisir un nombre"), std::string::npos) << message();
    ASSERT_TRUE(type_us(display, "1+6"));
    ASSERT_TRUE(display.wait_idle());
    EXPECT_NE(message().find("aucun calcul possible : Valider"), std::string::npos) << message();
    ASSERT_TRUE(keys(display, {"backspace"}));
    EXPECT_NE(message().find("choisir un nombre"), std::string::npos) << message();
    ASSERT_TRUE(display.key("escape"));
    EXPECT_EQ(jeu.wait_for_exit(), 0) << jeu.output();
}

// A program waiting on its clock is idle: the clock's redraws (each second, each pixel of its bar,
// more often than every half second in a 45-second round) do not keep numerix-ctl waiting.
TEST(JeuProgram, wait_idle_settles_during_a_round_for_half_a_second) {
    testing::HeadlessDisplay display;
    choose_puzzle(display);
    auto jeu = display.start("jeu");
    ASSERT_TRUE(display.wait_idle()) << jeu.output();
    const auto settled = display.ctl({"wait-idle", "--ms", "500", "--timeout-ms", "5000"});
    EXPECT_EQ(settled.status, 0) << settled.err;
    // A key is news all the same: the wait after it ends only once jeu has acted on it.
    ASSERT_EQ(display.ctl({"type", "3"}).status, 0);
    ASSERT_EQ(display.ctl({"wait-idle", "--ms", "500", "--timeout-ms", "5000"}).status, 0);
    EXPECT_NE(display.text_row(jeu_screen::message_row).find("choisir une opération"),
              std::string::npos);
    ASSERT_TRUE(display.key("escape"));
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

// The line of a round played to its end says when it ended on the wall clock, the draw's values,
// the hints taken and whether the draw was chosen in lire, dealt, or the day's draw of a date.
TEST(JeuProgram, a_rounds_line_gives_its_end_its_values_its_hints_and_what_was_played) {
    const struct {
        std::vector<std::string> options;
        Played played;
    } cases[] = {{{}, Played::chosen},
                 {{"--dealt"}, Played::dealt},
                 {{"--daily", "2026-12-20"}, Played::daily}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        testing::HeadlessDisplay display;
        choose_puzzle(display);
        const LocalTime before = local_time_now();
        auto jeu = display.start("jeu", c.options);
        ASSERT_TRUE(display.wait_idle()) << jeu.output();
        ASSERT_TRUE(keys(display, {"kp1", "kp+", "kp2", "kpenter"}));
        const LocalTime after = local_time_now();
        ASSERT_TRUE(display.key("escape"));
        EXPECT_EQ(jeu.wait_for_exit(), 0) << jeu.output();

        Result<ScoreLines> read = read_scores(DataSet{display.folder()});
        ASSERT_TRUE(read) << read.error().describe();
        ASSERT_EQ(read->lines.size(), 1u) << display.files().read(data_file::scores);
        const std::optional<RoundDetails>& details = read->lines[0].details;
        ASSERT_TRUE(details) << display.files().read(data_file::scores);
        EXPECT_LE(before, details->ended);
        EXPECT_LE(details->ended, after);
        EXPECT_EQ(details->values, (std::array<int, 6>{100, 75, 50, 25, 3, 6}));
        EXPECT_EQ(details->hints_taken, 0);
        EXPECT_EQ(details->played, c.played);
        if (c.played == Played::daily) {
            EXPECT_EQ(details->draw_date, std::chrono::year{2026} / 12 / 20);
        }
    }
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

bool shows_bilan(const testing::HeadlessDisplay& display) {
    return display.text_row(2).find("bilan de vos parties") != std::string::npos;
}

// The end screen's pixels, to find them again after the record screen.
struct EndScreen {
    explicit EndScreen(const testing::HeadlessDisplay& display) {
        std::memcpy(page->pixels, display.page().pixels, sizeof page->pixels);
    }
    bool shown_on(const testing::HeadlessDisplay& display) const {
        return std::memcmp(page->pixels, display.page().pixels, sizeof page->pixels) == 0;
    }
    std::unique_ptr<PageMemory> page = std::make_unique<PageMemory>();
};

// Shows the record screen from the end screen by `open`, leaves it with a click, and checks
// that the end screen is back as it was.
::testing::AssertionResult bilan_and_back(testing::HeadlessDisplay& display, const EndScreen& end,
                                          const std::function<bool()>& open) {
    if (!open() || !display.wait_idle()) {
        return ::testing::AssertionFailure() << "not opened";
    }
    if (!shows_bilan(display)) {
        return ::testing::AssertionFailure() << "no record screen";
    }
    if (!display.click({10, 10}) || !display.wait_idle()) {
        return ::testing::AssertionFailure() << "not left";
    }
    if (!end.shown_on(display)) {
        return ::testing::AssertionFailure() << "the end screen is not back as it was";
    }
    return ::testing::AssertionSuccess();
}

// "Bilan" on either end screen, at each inner corner of its frame, and the key B: the record
// screen, then the end screen as it was, still waiting as before.
TEST(JeuProgram, bilan_on_both_end_screens_shows_the_record_and_brings_the_end_screen_back) {
    const testing::HitEdges edges = testing::hit_edges(inside_outline(jeu_screen::bilan_frame));
    for (const bool dealt : {false, true}) {
        SCOPED_TRACE(dealt ? "dealt" : "chosen");
        testing::HeadlessDisplay display;
        choose_puzzle(display);
        auto jeu = display.start(
            "jeu", dealt ? std::vector<std::string>{"--dealt"} : std::vector<std::string>{});
        ASSERT_TRUE(display.wait_idle()) << jeu.output();
        // A step on the board, which the end screen shows in its panel of the player's steps.
        ASSERT_TRUE(keys(display, {"kp1", "kp+", "kp2", "kpenter"}));
        const EndScreen end{display};
        for (const Point p : edges.inside) {
            SCOPED_TRACE(::testing::Message() << "at " << p.x << ", " << p.y);
            EXPECT_TRUE(bilan_and_back(display, end, [&] { return display.click(p); }));
        }
        for (const char* key : {"b", "B"}) {
            EXPECT_TRUE(bilan_and_back(display, end, [&] {
                return display.ctl({"type", key}).status == 0;
            })) << key;
        }
        EXPECT_TRUE(jeu.running());
        if (dealt) {
            for (const Point p : edges.outside) {
                ASSERT_TRUE(display.click(p));
                ASSERT_TRUE(display.wait_idle());
                EXPECT_FALSE(shows_bilan(display)) << p.x << ", " << p.y;
            }
            EXPECT_TRUE(jeu.running()) << "a click beside it is a click elsewhere";
            ASSERT_TRUE(display.key("escape"));
        } else {
            ASSERT_TRUE(display.click(edges.outside[0]));
        }
        EXPECT_EQ(jeu.wait_for_exit(), 0) << jeu.output();
        EXPECT_FALSE(shows_bilan(display));
    }
}

}  // namespace
}  // namespace numerix
