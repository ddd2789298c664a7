/*
 * Feeds score text through score_lines_of and figures_of, then compares counts and shown forms
 * with values worked out by hand. One mixed text serves two tests, the first on single figures and
 * the second on the whole terminal table. The other tests build their text from old-form lines
 * through old_line, some by way of lines_of, since exactness, points and seconds are enough to
 * check runs, shares, averages and the window of last rounds.
 */
#include <gtest/gtest.h>

#include <string>

#include "bilan/figures/figures.h"

namespace numerix {
namespace {

using std::chrono::day;
using std::chrono::December;
using std::chrono::year;
using std::chrono::year_month_day;

// Old lines, new lines and damaged ones, mixed, oldest first; the figures below are worked out
// by hand from it.
constexpr const char* mixed_scores =
    "1,357,357,10,3,20\r\n"                                             // exact, old form
    "2,500,498,7,4,45,2026-12-24T10:00:00,100,75,3,6,2,1,0,dealt\r\n"   // 2 large
    "3,abc,357,10,3,20\r\n"                                             // damaged
    "4,600,600,10,2,30,2026-12-24T11:00:00,25,50,4,5,6,7,0,chosen\r\n"  // exact, 2 large
    "5,812,812,7,5,12,2026-12-25T09:00:00,1,2,3,4,5,6,1,dealt\r\n"      // exact, 0 large, a hint
    "6,1,2\r\n"                                                         // damaged
    "7,300,290,5,3,45\r\n";                                             // old form

// The five readable rounds win 10, 7, 10, 7 and 5 points, 39 together, and the exact ones take 20,
// 30 and 12 seconds, 62 together. Exactness runs yes, no, yes, yes, no, which gives a longest run
// of 2 and a current run of 0; damaged lines neither count as rounds nor break a run.
TEST(Figures, worked_out_by_hand_for_old_new_and_damaged_lines) {
    const Figures figures = figures_of(score_lines_of(mixed_scores));
    EXPECT_EQ(figures.all.rounds, 5);
    EXPECT_EQ(figures.all.exact, 3);
    EXPECT_EQ(exact_percent(figures.all), 60);
    EXPECT_EQ(exact_share(figures.all, " %"), "60 %");
    EXPECT_EQ(average_points(figures.all, ','), "7,8");      // 39 / 5
    EXPECT_EQ(average_exact_seconds(figures, '.'), "20.7");  // 62 / 3
    EXPECT_EQ(figures.longest_run, 2);
    EXPECT_EQ(figures.current_run, 0);
    EXPECT_EQ(figures.by_large[0].rounds, 1);
    EXPECT_EQ(exact_percent(figures.by_large[0]), 100);
    EXPECT_EQ(average_points(figures.by_large[0], '.'), "7.0");
    EXPECT_EQ(figures.by_large[2].rounds, 2);
    EXPECT_EQ(figures.by_large[2].exact, 1);
    // The two draws with 2 large values won 7 and 10 points: 17 / 2.
    EXPECT_EQ(average_points(figures.by_large[2], '.'), "8.5");
    for (const std::size_t empty : {1u, 3u, 4u}) {
        EXPECT_EQ(figures.by_large[empty].rounds, 0) << empty << " large";
        // No percentage at all, rather than 0, tells a kind that was never drawn from one that was
        // never answered exactly.
        EXPECT_EQ(exact_percent(figures.by_large[empty]), std::nullopt);
    }
    EXPECT_EQ(figures.without_values, 2);
    EXPECT_EQ(figures.skipped_lines, 2);

    const year_month_day christmas_eve{year{2026}, December, day{24}};
    // An ASSERT, because the loop below indexes `recent` by the expected length and would read
    // past the end of a shorter one.
    ASSERT_EQ(figures.recent.size(), 5u);
    // Old-form rounds keep their place in the order and simply carry no day.
    const RecentRound expected[] = {{10, std::nullopt},
                                    {7, christmas_eve},
                                    {10, christmas_eve},
                                    {7, year_month_day{year{2026}, December, day{25}}},
                                    {5, std::nullopt}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(figures.recent[i].points, expected[i].points) << "round " << i;
        EXPECT_EQ(figures.recent[i].day, expected[i].day) << "round " << i;
    }
    EXPECT_EQ(day_mark(christmas_eve), "24/12");
}

// Compares the text as a whole, so a changed label, column width or blank line fails here too. It
// also fixes how empty kinds and undated rounds show, as "-" in their columns.
TEST(Figures, text_table_of_the_mixed_fixture) {
    EXPECT_EQ(figures_text(figures_of(score_lines_of(mixed_scores))),
              "rounds played           5\n"
              "exact answers           3 (60%)\n"
              "average points          7.8\n"
              "average seconds, exact  20.7\n"
              "longest exact run       2\n"
              "current exact run       0\n"
              "\n"
              "large values  rounds  exact  average points\n"
              "           0       1   100%             7.0\n"
              "           1       0      -               -\n"
              "           2       2    50%             8.5\n"
              "           3       0      -               -\n"
              "           4       0      -               -\n"
              "not in this table: 2 rounds of the old form, whose values are unknown\n"
              "\n"
              "the last 5 rounds, oldest first\n"
              "day         points\n"
              "-               10\n"
              "2026-12-24       7\n"
              "2026-12-24      10\n"
              "2026-12-25       7\n"
              "-                5\n"
              "\n"
              "unreadable lines: 2\n");
}

// An old-form line: exact or not, with these points and seconds.
std::string old_line(bool exact, int points, int seconds = 10) {
    // The number to reach stays 500, so a result of 499 is one off. Points are set apart from
    // exactness, which lets a test pair any points with either. With no values and no end time,
    // such a line counts in without_values and has no day.
    return "1,500," + std::string(exact ? "500" : "499") + "," + std::to_string(points) + ",3," +
           std::to_string(seconds) + "\r\n";
}

// One line for each character, oldest first. 'E' is an exact round of 10 points, and any other
// character a round of 3 points that is not exact.
std::string lines_of(std::string_view exact_pattern) {
    std::string text;
    for (const char round : exact_pattern) {
        text += old_line(round == 'E', round == 'E' ? 10 : 3);
    }
    return text;
}

TEST(Figures, edge_cases) {
    struct Case {
        const char* name;
        std::string rounds;  // E exact, N not
        int exact;
        std::optional<int> percent;
        int longest_run;
        int current_run;
    };
    // Worked for "EENEEEN": the current run goes 1, 2, 0, 1, 2, 3, 0, so the longest is 3 and the
    // last is 0, and 5 exact of 7 is 1007 / 14 = 71 percent. "NNN" has a share of 0, while the
    // empty text has none.
    const Case cases[] = {
        {"no line", "", 0, std::nullopt, 0, 0},
        {"all exact", "EEEE", 4, 100, 4, 4},
        {"none exact", "NNN", 0, 0, 0, 0},
        {"a run broken by the last round", "EENEEEN", 5, 71, 3, 0},
        {"the current run is the longest", "ENEE", 3, 75, 2, 2},
        {"a share that rounds up", "ENNNNNNNE", 2, 22, 1, 1},
    };
    for (const Case& c : cases) {
        const Figures figures = figures_of(score_lines_of(lines_of(c.rounds)));
        EXPECT_EQ(figures.all.rounds, static_cast<int>(c.rounds.size())) << c.name;
        EXPECT_EQ(figures.all.exact, c.exact) << c.name;
        EXPECT_EQ(exact_percent(figures.all), c.percent) << c.name;
        EXPECT_EQ(figures.longest_run, c.longest_run) << c.name;
        EXPECT_EQ(figures.current_run, c.current_run) << c.name;
        // Holds because the patterns are shorter than recent_round_count; a longer one would be
        // cut to its last 30 rounds.
        EXPECT_EQ(figures.recent.size(), c.rounds.size()) << c.name;
    }
}

// Two ways to have nothing to count from: rounds without an exact one leave only the seconds
// without an average, while a text with no readable round leaves the points and the share without
// one as well.
TEST(Figures, nothing_to_average_over_is_none_and_the_text_says_no_round) {
    const Figures none = figures_of(score_lines_of(lines_of("NN")));
    EXPECT_EQ(average_exact_seconds(none, '.'), "-");
    const Figures empty = figures_of(score_lines_of("garbage\r\n"));
    EXPECT_EQ(average_points(empty.all, '.'), "-");
    EXPECT_EQ(exact_share(empty.all, " %"), "-");
    EXPECT_EQ(figures_text(empty), "no round played yet\n\nunreadable lines: 1\n");
}

TEST(Figures, a_thousand_rounds_keep_the_last_thirty_oldest_first) {
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        // Every fourth round, from 0 on, is not exact: 250 misses, with runs of three between
        // them. Points repeat only after 11 rounds, so a window shifted by one would show.
        text += old_line(i % 4 != 0, i % 11, i % 7);
    }
    const Figures figures = figures_of(score_lines_of(text));
    EXPECT_EQ(figures.all.rounds, 1000);
    EXPECT_EQ(figures.all.exact, 750);
    EXPECT_EQ(figures.longest_run, 3);
    EXPECT_EQ(figures.current_run, 3);  // 997, 998 and 999
    ASSERT_EQ(figures.recent.size(), recent_round_count);
    for (std::size_t i = 0; i < recent_round_count; ++i) {
        // The window starts at 1000 - 30 = 970, whose points are 970 % 11 = 2, and ends at round
        // 999 with 9.
        EXPECT_EQ(figures.recent[i].points, static_cast<int>(970 + i) % 11) << i;
    }
}

// Of these averages, only 1 over 4 falls halfway between two tenths: (20 + 4) / 8 = 3. The
// negative one checks that the sign is set apart before rounding: 5 over 2 gives (100 + 2) / 4 =
// 25 tenths, then the minus goes in front.
TEST(Figures, averages_round_half_away_from_zero) {
    // 1 and 2 points: 1.5; 0, 0 and 1: 0.33; a damaged but readable -5 and 0: -2.5.
    EXPECT_EQ(average_points(
                  figures_of(score_lines_of(old_line(false, 1) + old_line(false, 2))).all, ','),
              "1,5");
    EXPECT_EQ(average_points(figures_of(score_lines_of(old_line(false, 0) + old_line(false, 0) +
                                                       old_line(false, 1)))
                                 .all,
                             '.'),
              "0.3");
    EXPECT_EQ(average_points(
                  figures_of(score_lines_of(old_line(false, -5) + old_line(false, 0))).all, '.'),
              "-2.5");
    EXPECT_EQ(average_points(figures_of(score_lines_of(old_line(false, 1) + old_line(false, 0) +
                                                       old_line(false, 0) + old_line(false, 0)))
                                 .all,
                             '.'),
              "0.3");  // 0.25 rounds up
}

}  // namespace
}  // namespace numerix
