#pragma once
// The player's record as "scores.dat" holds it, worked out once for the record screen and for
// its text table: how many rounds, how many exact (the result is the number to reach), the
// points, the runs of exact rounds, the rounds by how many large values their draw had, and the
// points of the last rounds with their days.
//
// Averages and shares are kept as whole counts and totals; the forms below round them for
// showing, half up, so that the screen and the table always agree.

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/scores.h"

namespace numerix {

// The rounds of one kind, and what they won.
struct RoundCount {
    int rounds = 0;
    int exact = 0;
    long points = 0;

    void add(const ScoreLine& line);
};

// One of the last rounds: its points, and the day it ended (none on a line of the old form).
struct RecentRound {
    int points = 0;
    std::optional<std::chrono::year_month_day> day;
};

constexpr std::size_t recent_round_count = 30;
// 0 to 4 of the large values 25, 50, 75 and 100 among a draw's six.
constexpr std::size_t large_value_kinds = 5;

struct Figures {
    RoundCount all;
    long exact_seconds = 0;  // the seconds of the exact rounds, together
    int longest_run = 0;     // of exact rounds in a row, oldest first
    int current_run = 0;     // the run that ends at the last round
    // By the number of large values of the draw: only the rounds whose line keeps its values.
    std::array<RoundCount, large_value_kinds> by_large{};
    int without_values = 0;           // rounds of the old form, left out of by_large
    std::vector<RecentRound> recent;  // the last recent_round_count rounds, oldest first
    int skipped_lines = 0;
};

bool is_exact(const ScoreLine& line);
int large_values_of(const RoundDetails& details);
Figures figures_of(const ScoreLines& scores);

// The share of exact rounds in whole percent; none when there is no round.
std::optional<int> exact_percent(const RoundCount& count);
// Shown forms, "-" when there is nothing to count from: that share followed by `percent_sign`
// ("%" or " %"), and averages to one decimal with `decimal_mark` ('.' or ',').
std::string exact_share(const RoundCount& count, std::string_view percent_sign);
std::string average_points(const RoundCount& count, char decimal_mark);
std::string average_exact_seconds(const Figures& figures, char decimal_mark);
// "24/12": the day and the month, as the screen marks a day.
std::string day_mark(std::chrono::year_month_day day);

// The figures as a plain table for a terminal, in English, one line a figure.
std::string figures_text(const Figures& figures);

}  // namespace numerix
