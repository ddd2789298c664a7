/*
 * Turns score lines into whole counts and totals, then those into shown text. figures_of walks the
 * lines oldest first: RoundCount::add feeds the overall count and the one for the draw's large
 * values, while add_to_runs depends on that order to follow exact streaks. Rounding is left to the
 * text forms, which answer "-" for a zero count before any division. figures_text strings the
 * forms together into the terminal table.
 */
#include "figures.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace numerix {

namespace {

constexpr int large_values[] = {25, 50, 75, 100};

constexpr const char* nothing_to_count = "-";

// `total` / `count` to one decimal, rounded half away from zero; `count` is above zero. A line
// read from the file may hold any points and seconds, below zero too.
std::string one_decimal(long total, long count, char decimal_mark) {
    // The sign is taken off first because integer division and remainder keep it: -5 over 2 would
    // otherwise come out as "-2.-4" instead of "-2.5".
    if (total < 0) {
        return '-' + one_decimal(-total, count, decimal_mark);
    }
    // Adding count before dividing by twice count rounds to the nearest tenth: 62 over 3 is (1240
    // + 3) / 6 = 207, shown as "20.7".
    const long tenths = (20 * total + count) / (2 * count);
    return std::to_string(tenths / 10) + decimal_mark + std::to_string(tenths % 10);
}

void add_to_runs(Figures& figures, bool exact) {
    // The longest run is raised as the current one grows, so a later reset loses nothing: two
    // exact, one not, three exact leaves 3 in both.
    figures.current_run = exact ? figures.current_run + 1 : 0;
    figures.longest_run = std::max(figures.longest_run, figures.current_run);
}

void write_summary(std::ostream& out, const Figures& figures) {
    const RoundCount& all = figures.all;
    const auto row = [&out](const char* label, const std::string& value) {
        out << std::left << std::setw(24) << label << value << '\n';
    };
    row("rounds played", std::to_string(all.rounds));
    row("exact answers", std::to_string(all.exact) + " (" + exact_share(all, "%") + ")");
    row("average points", average_points(all, '.'));
    row("average seconds, exact", average_exact_seconds(figures, '.'));
    row("longest exact run", std::to_string(figures.longest_run));
    row("current exact run", std::to_string(figures.current_run));
}

void write_large_table(std::ostream& out, const Figures& figures) {
    out << "\nlarge values  rounds  exact  average points\n";
    for (std::size_t large = 0; large < large_value_kinds; ++large) {
        const RoundCount& count = figures.by_large[large];
        // std::left from the summary still holds on the stream, so std::right is set again. A setw
        // lasts for one field; 12, 8, 7 and 16 match the widths of the headings above.
        out << std::right << std::setw(12) << large << std::setw(8) << count.rounds << std::setw(7)
            << exact_share(count, "%") << std::setw(16) << average_points(count, '.') << '\n';
    }
    if (figures.without_values > 0) {
        out << "not in this table: " << figures.without_values
            << " rounds of the old form, whose values are unknown\n";
    }
}

void write_recent(std::ostream& out, const Figures& figures) {
    out << "\nthe last " << figures.recent.size() << " rounds, oldest first\n";
    out << "day         points\n";
    for (const RecentRound& round : figures.recent) {
        std::string day = "-";
        if (round.day) {
            // The date gets a stream of its own because setfill stays in force: on `out` it would
            // pad the columns with zeros.
            std::ostringstream iso;
            iso << static_cast<int>(round.day->year()) << '-' << std::setfill('0') << std::setw(2)
                << static_cast<unsigned>(round.day->month()) << '-' << std::setw(2)
                << static_cast<unsigned>(round.day->day());
            day = iso.str();
        }
        out << std::left << std::setw(12) << day << std::right << std::setw(6) << round.points
            << '\n';
    }
}

}  // namespace

void RoundCount::add(const ScoreLine& line) {
    ++rounds;
    exact += is_exact(line) ? 1 : 0;
    points += line.score;
}

bool is_exact(const ScoreLine& line) {
    return line.result == line.target;
}

int large_values_of(const RoundDetails& details) {
    return static_cast<int>(std::count_if(details.values.begin(), details.values.end(), [](int v) {
        return std::find(std::begin(large_values), std::end(large_values), v) !=
               std::end(large_values);
    }));
}

Figures figures_of(const ScoreLines& scores) {
    Figures figures;
    figures.skipped_lines = scores.skipped_lines;
    for (const ScoreLine& line : scores.lines) {
        figures.all.add(line);
        // Rounds of the old form count in the totals and the runs as well; only by_large leaves
        // them out.
        add_to_runs(figures, is_exact(line));
        if (is_exact(line)) {
            figures.exact_seconds += line.seconds;
        }
        if (line.details) {
            figures.by_large[static_cast<std::size_t>(large_values_of(*line.details))].add(line);
        } else {
            ++figures.without_values;
        }
    }
    // Taking the smaller of the two sizes keeps the unsigned subtraction from wrapping: 1000 lines
    // start at 970, 5 lines at 0.
    const std::size_t first_recent =
        scores.lines.size() - std::min(scores.lines.size(), recent_round_count);
    for (std::size_t i = first_recent; i < scores.lines.size(); ++i) {
        const ScoreLine& line = scores.lines[i];
        RecentRound round{.points = line.score, .day = std::nullopt};
        if (line.details) {
            // Flooring to days drops the time, so rounds that ended at 10:00 and 11:00 compare
            // equal as one day.
            round.day = std::chrono::year_month_day{
                std::chrono::floor<std::chrono::days>(line.details->ended)};
        }
        figures.recent.push_back(round);
    }
    return figures;
}

std::optional<int> exact_percent(const RoundCount& count) {
    if (count.rounds == 0) {
        return std::nullopt;
    }
    // Adding half the divisor rounds half up: 1 exact of 8 is (200 + 8) / 16 = 13, and 5 of 7 is
    // 1007 / 14 = 71.
    return static_cast<int>((200L * count.exact + count.rounds) / (2L * count.rounds));
}

std::string exact_share(const RoundCount& count, std::string_view percent_sign) {
    const std::optional<int> percent = exact_percent(count);
    return percent ? std::to_string(*percent).append(percent_sign) : nothing_to_count;
}

std::string average_points(const RoundCount& count, char decimal_mark) {
    return count.rounds == 0 ? nothing_to_count
                             : one_decimal(count.points, count.rounds, decimal_mark);
}

std::string average_exact_seconds(const Figures& figures, char decimal_mark) {
    // The divisor is the number of exact rounds, not of all rounds, as exact_seconds sums those
    // alone.
    return figures.all.exact == 0
               ? nothing_to_count
               : one_decimal(figures.exact_seconds, figures.all.exact, decimal_mark);
}

std::string day_mark(std::chrono::year_month_day day) {
    std::ostringstream mark;
    mark << std::setfill('0') << std::setw(2) << static_cast<unsigned>(day.day()) << '/'
         << std::setw(2) << static_cast<unsigned>(day.month());
    return mark.str();
}

std::string figures_text(const Figures& figures) {
    std::ostringstream out;
    if (figures.all.rounds == 0) {
        out << "no round played yet\n";
    } else {
        write_summary(out, figures);
        write_large_table(out, figures);
        write_recent(out, figures);
    }
    // Outside the branch above, so a file with nothing but unreadable lines still says how many
    // there were.
    if (figures.skipped_lines > 0) {
        out << "\nunreadable lines: " << figures.skipped_lines << '\n';
    }
    return out.str();
}

}  // namespace numerix
