// The suite as a person runs it: `numerix` in an empty folder on a headless display, a draw
// composed and saved in entry, then shown, solved and chosen in lire, played in jeu and purged.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include "data/data_set.h"
#include "data/record.h"
#include "data/scores.h"
#include "solver/daily.h"
#include "testing/clear_of_midnight.h"
#include "testing/headless/headless.h"

namespace numerix::testing {
namespace {

using namespace std::chrono_literals;

// Where a person aims: the middle of each button the session uses.
constexpr Point value_button(int column, int row) {
    return {44 + 55 * column + 23, 132 + 40 * row};
}
constexpr Point digit_key(int column, int row) {
    return {305 + 25 * column + 12, 212 + 25 * row};
}
constexpr Point entrer{140, 358};
constexpr Point fin{320, 358};
constexpr Point ouvrir{148, 360};
constexpr Point question_mark{580, 115};
constexpr Point jouer{530, 115};
constexpr Point retour{540, 145};
// jeu: place k (0 to 5) and operator k (+ - x /).
constexpr Point place(int k) {
    return {80 + 60 * k, 224};
}
constexpr Point operation(int k) {
    return {139 + 60 * k, 300};
}

// When NUMERIX_SCREENSHOTS names a folder, the session leaves the README's pictures there.
void keep_screenshot(HeadlessDisplay& display, const char* name) {
    if (const char* folder = std::getenv("NUMERIX_SCREENSHOTS")) {
        EXPECT_TRUE(display.shot(std::filesystem::path{folder} / name));
    }
}

::testing::AssertionResult click(HeadlessDisplay& display, Point p) {
    if (auto clicked = display.click(p); !clicked) {
        return clicked;
    }
    return display.wait_idle();
}

bool title_is_shown(const HeadlessDisplay& display) {
    return display.pixel({219, 223}) == 4 || display.pixel({220, 224}) == 4;
}

std::string trimmed(const std::string& row) {
    const auto first = row.find_first_not_of(' ');
    return first == std::string::npos ? "" : row.substr(first);
}

TEST(WholeSession, a_draw_saved_in_entry_is_shown_solved_and_chosen_in_lire) {
    HeadlessDisplay display;
    auto session = display.start("numerix");

    // The title stays for two seconds before entry takes the screen.
    for (int tries = 0; tries < 200 && !title_is_shown(display); ++tries) {
        std::this_thread::sleep_for(10ms);
    }
    keep_screenshot(display, "title.png");

    ASSERT_TRUE(display.wait_idle(300ms, 15s)) << session.output();
    keep_screenshot(display, "entry.png");
    // 100, 75, 50, 25, 3, 6 and the digits 3, 5, 7.
    for (Point p : {value_button(6, 1), value_button(5, 1), value_button(4, 1), value_button(3, 1),
                    value_button(2, 0), value_button(5, 0)}) {
        ASSERT_TRUE(click(display, p));
    }
    for (Point p : {digit_key(2, 0), digit_key(1, 1), digit_key(0, 2)}) {
        ASSERT_TRUE(click(display, p));
    }
    ASSERT_TRUE(click(display, entrer));
    EXPECT_EQ(display.text_row(23), std::string(61, ' ') + "fichier n° 1");
    keep_screenshot(display, "entry-saved.png");
    ASSERT_TRUE(display.click(fin));

    ASSERT_TRUE(display.wait_idle(300ms, 15s)) << session.output();
    ASSERT_TRUE(click(display, ouvrir));
    ASSERT_TRUE(click(display, question_mark));
    keep_screenshot(display, "lire.png");
    const std::string solution = display.files().read("numerix-data/sol.dat");
    EXPECT_FALSE(solution.empty()) << "calcul.exe wrote its steps";
    EXPECT_EQ(display.files().read("numerix-data/ch.dat").substr(0, 5), "100\r\n");

    ASSERT_TRUE(display.click(jouer));
    ASSERT_TRUE(display.wait_idle(300ms, 15s)) << session.output();
    EXPECT_EQ(display.files().read("numerix-data/ouv.dat"), "1,1\r\n");
    EXPECT_NE(session.output().find("record 1 chosen: 100 75 50 25 3 6 -> 357"), std::string::npos)
        << session.output();

    // The round: 50 - 3 = 47 with the mouse, 47 x 6 = 282 and 282 + 75 = 357 on the keypad.
    for (Point p : {place(2), operation(1), place(4), place(2), operation(2)}) {
        ASSERT_TRUE(click(display, p));
    }
    keep_screenshot(display, "round.png");
    for (const char* key : {"kp6", "kp3", "kp+", "kp2"}) {
        ASSERT_TRUE(display.key(key));
        ASSERT_TRUE(display.wait_idle());
    }
    keep_screenshot(display, "round-end.png");
    const std::string scores = display.files().read("numerix-data/scores.dat");
    EXPECT_EQ(scores.substr(0, 15), "1,357,357,10,3,") << scores;
    EXPECT_TRUE(scores.ends_with(",0,chosen\r\n")) << scores;

    // A key leaves the end screen; the draw played is purged and lire comes back without it.
    ASSERT_TRUE(display.key("kpenter"));
    ASSERT_TRUE(display.wait_idle(300ms, 15s)) << session.output();
    EXPECT_NE(display.text_row(20).find("aucun"), std::string::npos) << "no record left";
    ASSERT_TRUE(display.click(retour));
    EXPECT_EQ(session.wait_for_exit(15s), 0) << session.output();
    EXPECT_EQ(display.files().read("numerix-data/chi.dat"), record_text(Record{}, Layout::a))
        << "the placeholder alone";
    EXPECT_NE(session.output().find("numerix: 1 round, 10 points\n"), std::string::npos)
        << session.output();
}

// The large values of each draw the session says it dealt.
std::vector<int> large_values_dealt(const std::string& output) {
    std::vector<int> counts;
    constexpr std::string_view dealt = " dealt: ";
    for (std::size_t at = output.find(dealt); at != std::string::npos;
         at = output.find(dealt, at + 1)) {
        std::istringstream values{output.substr(at + dealt.size(), output.find("->", at) - at)};
        int count = 0;
        for (int value = 0; values >> value;) {
            count += value > 10 ? 1 : 0;
        }
        counts.push_back(count);
    }
    return counts;
}

// `numerix play` with the keyboard alone, each key as the display receives it from the layout:
// the digit typed on the main keyboard chooses the large values (with Shift on a French keyboard,
// without on a US one), whatever the key's place (the French key of 1 types "&" without Shift,
// which chooses nothing); Enter deals; a round abandoned with Escape brings the deal screen back;
// then Enter deals again, Enter ends each round, and Enter and the space bar on its end screen
// are "Encore", Escape "Retour"; Escape on the deal screen ends the session with its tally. Each
// draw played to its end is purged.
TEST(WholeSession, the_players_road_deals_rounds_encore_after_encore_from_the_keyboard) {
    constexpr std::uint8_t num_lock = key_flag::num_lock;
    constexpr std::uint8_t space = 57;
    const struct {
        const char* layout;
        KeyPress digit;
        int large;
        const char* kept;
    } cases[] = {
        {"French", {num_lock | key_flag::left_shift, 4, U'3'}, 3, "3,45,0\r\n"},
        {"US", {num_lock, 11, U'0'}, 0, "0,45,0\r\n"},
        {"French, \"&\" on the key of 1", {num_lock, 2, U'&'}, 2, "2,45,0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        HeadlessDisplay display;
        auto session = display.start("numerix", {"play", "./data"});
        const auto keys = [&](std::initializer_list<KeyPress> presses) {
            for (KeyPress press : presses) {
                if (auto done = display.key(press); !done) {
                    return done;
                }
                if (auto idle = display.wait_idle(300ms, 15s); !idle) {
                    return idle;
                }
            }
            return ::testing::AssertionSuccess();
        };
        const KeyPress enter{num_lock, scan_code::enter};
        const KeyPress escape{num_lock, scan_code::escape};
        const auto on_deal_screen = [&] {
            return display.text_row(3).find("nouvelle donne") != std::string::npos;
        };
        ASSERT_TRUE(display.wait_idle(300ms, 15s)) << session.output();
        ASSERT_TRUE(on_deal_screen()) << session.output();
        EXPECT_EQ(trimmed(display.text_row(29)),
                  "0 à 4 : grands nombres  Entrée : Jouer  T : du jour  B : Bilan  Échap : Retour");

        ASSERT_TRUE(keys({c.digit, enter, escape})) << session.output();
        EXPECT_TRUE(on_deal_screen()) << "an abandoned round goes back to the deal screen";
        EXPECT_FALSE(display.files().contains("data/scores.dat"));

        ASSERT_TRUE(keys({enter, enter})) << session.output();
        keep_screenshot(display, "round-end-dealt.png");
        EXPECT_EQ(trimmed(display.text_row(29)), "B : Bilan   Entrée : Encore   Échap : Retour");
        ASSERT_TRUE(keys({enter, enter, {num_lock, space, U' '}, enter, escape}))
            << session.output();
        ASSERT_TRUE(on_deal_screen()) << session.output();
        if (std::string_view{c.layout} == "French") {
            keep_screenshot(display, "deal.png");
        }
        ASSERT_TRUE(display.key(escape));
        EXPECT_EQ(session.wait_for_exit(15s), 0) << session.output();

        EXPECT_EQ(large_values_dealt(session.output()), std::vector<int>(4, c.large))
            << session.output();
        const std::string scores = display.files().read("data/scores.dat");
        EXPECT_EQ(std::count(scores.begin(), scores.end(), '\n'), 3) << scores;
        for (const ScoreLine& line : score_lines_of(scores).lines) {
            ASSERT_TRUE(line.details) << scores;
            EXPECT_EQ(line.details->played, Played::dealt) << scores;
        }
        EXPECT_NE(session.output().find("numerix: 3 rounds, "), std::string::npos)
            << session.output();
        // The abandoned draw stays; the three played are purged.
        Result<std::vector<Record>> records = DataSet{display.folder() / "data"}.records();
        ASSERT_TRUE(records);
        EXPECT_EQ(records->size(), 2u) << "the placeholder and the abandoned draw";
        EXPECT_EQ(display.files().read("data/donne.dat"), c.kept);
    }
}

// The keypad keys that play `steps` from the draw's `values`: each step's first number from the
// first place that holds it, its second from another; the result takes the first place.
std::vector<std::string> keys_playing(const std::vector<int>& values, const Steps& steps) {
    std::vector<std::optional<std::int64_t>> places{values.begin(), values.end()};
    const auto place_of = [&](std::int64_t number, std::size_t other) {
        for (std::size_t k = 0; k < places.size(); ++k) {
            if (k != other && places[k] == number) {
                return k;
            }
        }
        ADD_FAILURE() << number << " is on no place";
        return std::size_t{0};
    };
    std::vector<std::string> keys;
    for (const Step& step : steps) {
        const std::size_t first = place_of(step.left, places.size());
        const std::size_t second = place_of(step.right, first);
        const char* operation = step.operation == Operation::add        ? "kp+"
                                : step.operation == Operation::subtract ? "kp-"
                                : step.operation == Operation::multiply ? "kp*"
                                                                        : "kp/";
        keys.insert(keys.end(), {"kp" + std::to_string(first + 1), operation,
                                 "kp" + std::to_string(second + 1)});
        places[first] = step.result;
        places[second].reset();
    }
    return keys;
}

// The keys of the best answer to the day's draw of `date`.
std::vector<std::string> keys_to_the_days_draw(std::chrono::year_month_day date) {
    Solver solver;
    const Puzzle puzzle = daily_puzzle(date, solver);
    return keys_playing(puzzle.values, solver.best_answer(puzzle).steps);
}

::testing::AssertionResult keys(HeadlessDisplay& display, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (auto done = display.key(name); !done) {
            return done << " (" << name << ")";
        }
        if (auto idle = display.wait_idle(); !idle) {
            return idle << " (after " << name << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// `numerix daily --date` played to an exact answer, three times: the first round of a date
// scores, a second of the same date plays but scores nothing and says so, and a day caught up
// that has no round yet scores. Each end screen and the session show the line to share, and the
// draw is purged as a dealt one is.
TEST(WholeSession, the_days_draw_scores_once_a_date_and_its_round_ends_with_the_line_to_share) {
    const auto christmas = std::chrono::year{2026} / 12 / 25;
    const struct {
        const char* what;
        std::chrono::year_month_day date;
        bool counts;
    } rounds[] = {
        {"the first round of the date", christmas, true},
        {"a second round of the date", christmas, false},
        {"a day caught up", std::chrono::year{2026} / 12 / 20, true},
    };
    HeadlessDisplay display;
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.what);
        const std::string date = date_text(round.date);
        auto session = display.start("numerix", {"daily", "--date", date, "./data"});
        ASSERT_TRUE(display.wait_idle(300ms, 15s)) << session.output();
        ASSERT_TRUE(keys(display, keys_to_the_days_draw(round.date))) << session.output();
        ASSERT_TRUE(display.wait_idle(300ms, 15s)) << session.output();

        const std::string shared = trimmed(display.text_row(29));
        const std::string points = round.counts ? ", 10 points" : ", 0 points";
        EXPECT_TRUE(shared.starts_with("NUMERIX " + date + " : ") && shared.ends_with(points))
            << shared;
        EXPECT_NE(shared.find(" en "), std::string::npos) << shared;
        EXPECT_EQ(trimmed(display.text_row(30)), "B : Bilan   Entrée, Échap : Retour");
        EXPECT_EQ(
            display.text_row(13).find("déjà joué : ce tirage ne compte pas") != std::string::npos,
            !round.counts);
        if (round.counts && round.date == christmas) {
            keep_screenshot(display, "round-end-daily.png");
        }
        ASSERT_TRUE(display.key("enter"));
        EXPECT_EQ(session.wait_for_exit(15s), 0) << session.output();

        const std::string said = session.output();
        EXPECT_NE(said.find(" dealt for " + date + ": "), std::string::npos) << said;
        EXPECT_NE(said.find("\n" + shared + "\n"), std::string::npos) << said;
        EXPECT_EQ(said.find("was played before: this round scores nothing") != std::string::npos,
                  !round.counts)
            << said;
        EXPECT_NE(said.find(round.counts ? "numerix: 1 round, 10 points\n"
                                         : "numerix: 1 round, 0 points\n"),
                  std::string::npos)
            << said;
        const ScoreLines lines = score_lines_of(display.files().read("data/scores.dat"));
        ASSERT_FALSE(lines.lines.empty());
        const ScoreLine& line = lines.lines.back();
        ASSERT_TRUE(line.details);
        EXPECT_EQ(line.details->played, Played::daily);
        EXPECT_EQ(line.details->draw_date, round.date);
        EXPECT_EQ(line.score, round.counts ? 10 : 0);
        EXPECT_EQ(display.files().read("data/chi.dat"), record_text(Record{}, Layout::a))
            << "the draw played is purged";
    }
}

// "Tirage du jour" on the deal screen, clicked or keyed with T, plays today's draw, whatever the
// deal screen's choices; after it the deal screen comes back, and they are as they were.
TEST(WholeSession, the_deal_screens_tirage_du_jour_plays_todays_draw_and_comes_back) {
    HeadlessDisplay display;
    std::filesystem::create_directory(display.folder() / "data");
    display.files().write("data/donne.dat", "0,90,0\r\n");
    auto session = display.start("numerix", {"play", "./data"});
    const auto on_deal_screen = [&] {
        return display.text_row(3).find("nouvelle donne") != std::string::npos;
    };
    ASSERT_TRUE(display.wait_idle(300ms, 15s)) << session.output();
    ASSERT_TRUE(on_deal_screen());

    wait_until_clear_of_midnight();
    const std::chrono::year_month_day today = local_date_today();
    ASSERT_TRUE(display.click({262, 335}));
    ASSERT_TRUE(display.wait_idle(300ms, 15s)) << session.output();
    ASSERT_TRUE(keys(display, keys_to_the_days_draw(today))) << session.output();
    ASSERT_TRUE(display.wait_idle(300ms, 15s)) << session.output();
    EXPECT_TRUE(trimmed(display.text_row(29)).ends_with(", 10 points")) << display.text_row(29);
    ASSERT_TRUE(keys(display, {"enter"}));
    ASSERT_TRUE(display.wait_idle(300ms, 15s)) << session.output();
    EXPECT_TRUE(on_deal_screen()) << session.output();

    ASSERT_TRUE(display.key(KeyPress{key_flag::num_lock, 20, U't'}));
    ASSERT_TRUE(display.wait_idle(300ms, 15s)) << session.output();
    EXPECT_FALSE(on_deal_screen()) << "T plays it too";
    ASSERT_TRUE(keys(display, {"escape"}));
    ASSERT_TRUE(display.wait_idle(300ms, 15s)) << session.output();
    EXPECT_TRUE(on_deal_screen()) << "an abandoned round goes back to the deal screen";
    ASSERT_TRUE(display.key("escape"));
    EXPECT_EQ(session.wait_for_exit(15s), 0) << session.output();

    Solver solver;
    const Puzzle puzzle = daily_puzzle(today, solver);
    std::string values;
    for (int value : puzzle.values) {
        values += std::to_string(value) + ' ';
    }
    const std::string dealt =
        " dealt for " + date_text(today) + ": " + values + "-> " + std::to_string(puzzle.target);
    const std::string said = session.output();
    EXPECT_NE(said.find(dealt), said.rfind(dealt)) << "dealt twice: " << dealt << "\n" << said;
    EXPECT_NE(said.find("numerix: 1 round, 10 points\n"), std::string::npos) << said;
    const ScoreLines lines = score_lines_of(display.files().read("data/scores.dat"));
    ASSERT_EQ(lines.lines.size(), 1u);
    EXPECT_EQ(lines.lines[0].details->draw_date, today);
    EXPECT_EQ(display.files().read("data/donne.dat"), "0,90,0\r\n");
}

TEST(WholeSession, closing_the_window_during_entry_ends_the_session) {
    HeadlessDisplay display;
    auto session = display.start("numerix");
    ASSERT_TRUE(display.wait_idle(300ms, 15s)) << session.output();
    ASSERT_EQ(display.ctl({"quit"}).status, 0);
    EXPECT_EQ(session.wait_for_exit(15s), 0) << session.output();
    EXPECT_NE(session.output().find("numerix: the window was closed"), std::string::npos)
        << session.output();
}

TEST(WholeSession, with_no_screen_for_a_window_it_says_how_to_play_in_a_browser) {
    TempFolder folder;
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY NUMERIX_DISPLAY=" + (folder / "display").string() +
        " " NUMERIX_BIN_DIR "/numerix play " + (folder / "data").string() + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> run{::popen(command.c_str(), "r"), &::pclose};
    ASSERT_TRUE(run);
    std::string said;
    for (int c; (c = std::fgetc(run.get())) != EOF;) {
        said += static_cast<char>(c);
    }
    const int status = ::pclose(run.release());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << said;
    EXPECT_NE(said.find("numerix-display: cannot open a window"), std::string::npos) << said;
    EXPECT_NE(said.find("run `numerix --web PORT`"), std::string::npos) << said;
    EXPECT_EQ(said.find("rounds"), std::string::npos) << "no tally for a session that never began";
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "chi.dat"))
        << "the data set is made first";
    EXPECT_FALSE(std::filesystem::exists(folder / "display")) << "no display is left listening";
}

}  // namespace
}  // namespace numerix::testing
