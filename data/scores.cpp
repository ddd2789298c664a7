/*
 * Writes each round as one line of comma-separated fields and reads such lines back. A line has
 * either six numbers alone or those six followed by the details of the round. score_line_text
 * builds a line and append_score adds it under the folder lock; on the way back score_lines_of
 * cuts the text into lines and Fields walks each one from left to right. A line that does not read
 * is counted and passed over, so one bad line does not cost the others. scores_in takes no lock
 * itself, because append_score already holds it when it looks for earlier rounds.
 */
#include "scores.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <utility>

#include "duel.h"
#include "lock.h"
#include "platform/number_text.h"
#include "platform/whole_number.h"
#include "rewrite.h"
#include "solver/puzzle.h"

namespace numerix {

namespace {

// A line without details: the six numbers from the record number to the seconds.
constexpr std::size_t old_field_count = 6;
// Up to the way of play; the fields after it depend on it.
constexpr std::size_t played_field_count = 15;
// A duel has the most fields after its word, two, which makes 17. A way of play with more fields
// needs this raised, or its lines are refused as too long.
constexpr std::size_t most_field_count = played_field_count + 2;

// Each way of play: its word in the line, and how many fields follow it.
struct PlayedWord {
    Played played;
    std::string_view word;
    std::size_t fields_after;
};
constexpr PlayedWord played_words[] = {
    {Played::chosen, "chosen", 0},
    {Played::dealt, "dealt", 0},
    {Played::daily, "daily", 1},
    {Played::duel, "duel", 2},
};

// The search result is dereferenced without a test for the end, so each value of Played needs its
// row in the table.
const PlayedWord& played_word(Played played) {
    return *std::find_if(std::begin(played_words), std::end(played_words),
                         [played](const PlayedWord& word) { return word.played == played; });
}

// ISO 8601 to the second, "d" standing for a digit: 2026-12-25T17:20:03.
constexpr std::string_view time_pattern = "dddd-dd-ddTdd:dd:dd";
constexpr std::size_t date_length = 10;

// `number` in `width` digits at least, zeros first.
void append_digits(std::string& text, long number, std::size_t width) {
    const std::string digits = compact_form(number);
    // The minimum keeps the unsigned subtraction from wrapping: 7 in width 2 gets one zero, while
    // 12345 in width 4 gets none and stays whole.
    text.append(width - std::min(width, digits.size()), '0').append(digits);
}

void append_date(std::string& text, std::chrono::year_month_day day) {
    append_digits(text, static_cast<int>(day.year()), 4);
    text += '-';
    append_digits(text, static_cast<unsigned>(day.month()), 2);
    text += '-';
    append_digits(text, static_cast<unsigned>(day.day()), 2);
}

void append_time(std::string& text, LocalTime time) {
    // Rounding down to the day, not towards zero, leaves a time of day that is not negative even
    // before 1970.
    const auto day_start = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::hh_mm_ss clock{time - day_start};
    append_date(text, std::chrono::year_month_day{day_start});
    text += 'T';
    append_digits(text, clock.hours().count(), 2);
    text += ':';
    append_digits(text, clock.minutes().count(), 2);
    text += ':';
    append_digits(text, clock.seconds().count(), 2);
}

// Whether `text` has the characters of `pattern`, a digit where it has a "d".
bool matches(std::string_view text, std::string_view pattern) {
    // Equal lengths let one index serve both texts, and rule out anything after the pattern.
    if (text.size() != pattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) {
            return false;
        }
    }
    return true;
}

// The pattern fixes the length at 19 characters, so the offsets below are within the text. The
// ranges then refuse what the pattern lets through, such as hour 24 or minute 60.
std::optional<LocalTime> time_of(std::string_view text) {
    if (!matches(text, time_pattern)) {
        return std::nullopt;
    }
    const auto part = [&](std::size_t at, std::size_t length, int highest) {
        return whole_number_in(text.substr(at, length), 0, highest);
    };
    const auto date = date_of(text.substr(0, date_length));
    const auto hours = part(11, 2, 23);
    const auto minutes = part(14, 2, 59);
    // 60 is refused, and append_time cannot write it, since it splits a count of seconds into
    // parts of 0 to 59.
    const auto seconds = part(17, 2, 59);
    if (!date || !hours || !minutes || !seconds) {
        return std::nullopt;
    }
    return std::chrono::local_days{*date} + std::chrono::hours{*hours} +
           std::chrono::minutes{*minutes} + std::chrono::seconds{*seconds};
}

// The fields of one line, read in order. Each reader takes the next field into `into` and says
// whether it read as what its place holds.
class Fields {
  public:
    // The fields are views into the characters of `line`, so that text must outlive this object.
    // An empty field counts too: "4,,7," has four.
    explicit Fields(std::string_view line) {
        for (;; ++count_) {
            const std::size_t comma = line.find(',');
            // Fields beyond the 17 places are counted but not kept, so that score_line_of can tell
            // a line that is too long.
            if (count_ < fields_.size()) {
                fields_[count_] = line.substr(0, comma);
            }
            if (comma == std::string_view::npos) {
                // The return skips the loop's own increment, so the last field is counted here.
                ++count_;
                return;
            }
            line.remove_prefix(comma + 1);
        }
    }

    std::size_t count() const { return count_; }

    // The type of `into` sets the upper limit, so a number too large for it is refused, not cut
    // short. After a failure `into` keeps its value, but the field is used up all the same.
    template <std::integral Number>
    bool number(Number& into, Number lowest = std::numeric_limits<Number>::lowest()) {
        const auto number = whole_number_in(next(), lowest, std::numeric_limits<Number>::max());
        into = number.value_or(into);
        return number.has_value();
    }
    bool value(int& into) { return number(into) && is_game_value(into); }
    bool time(LocalTime& into) {
        const auto time = time_of(next());
        into = time.value_or(into);
        return time.has_value();
    }
    bool date(std::chrono::year_month_day& into) {
        const auto date = date_of(next());
        into = date.value_or(into);
        return date.has_value();
    }
    // The way of play, and as many fields after it as it has.
    bool played(Played& into) {
        const std::string_view word = next();
        for (const PlayedWord& played : played_words) {
            if (word == played.word) {
                into = played.played;
                // next() has already moved past the word, so next_ is 15 here: "chosen" needs 15
                // fields in all, "daily" 16 and "duel" 17. A "dealt" line with a date after it is
                // refused.
                return count_ == next_ + played.fields_after;
            }
        }
        return false;
    }
    bool player_name(std::string& into) {
        // The name is stored before it is checked, so `into` may hold a refused one; details_of
        // then drops the whole result.
        into = next();
        return !player_name_fault(into);
    }
    bool duel_id(std::string& into) {
        into = next();
        return is_duel_id(into);
    }

  private:
    // at() throws past the last place. The count checks in score_line_of and played() come before
    // the reads they cover, so a short line is refused before that can happen.
    std::string_view next() { return fields_.at(next_++); }

    std::array<std::string_view, most_field_count> fields_{};
    std::size_t count_ = 0;
    std::size_t next_ = 0;
};

// Expects the six leading numbers to have been read, so that the next field is the time the round
// ended. Once `read` is false no further field is taken, and nothing read so far is returned.
std::optional<RoundDetails> details_of(Fields& fields) {
    RoundDetails details;
    bool read = fields.time(details.ended);
    for (int& value : details.values) {
        read = read && fields.value(value);
    }
    // && works from left to right, which is the order of the fields in the line; swapping the two
    // would read the wrong ones.
    read = read && fields.number(details.hints_taken, 0) && fields.played(details.played);
    if (read && details.played == Played::daily) {
        read = fields.date(details.draw_date);
    }
    if (read && details.played == Played::duel) {
        DuelPart& duel = details.duel.emplace();
        read = fields.player_name(duel.player_name) && fields.duel_id(duel.duel_id);
    }
    return read ? std::optional{details} : std::nullopt;
}

std::optional<ScoreLine> score_line_of(std::string_view text) {
    Fields fields{text};
    // 6 fields pass, and so do 15 to 17; 7 to 14 do not. Whether 16 suits the way of play is
    // settled later, in played().
    if (fields.count() != old_field_count &&
        (fields.count() < played_field_count || fields.count() > most_field_count)) {
        return std::nullopt;
    }
    ScoreLine line;
    const bool read = fields.number(line.record_number) && fields.number(line.target) &&
                      fields.number(line.result) && fields.number(line.score) &&
                      fields.number(line.steps) && fields.number(line.seconds);
    if (!read) {
        return std::nullopt;
    }
    if (fields.count() != old_field_count) {
        line.details = details_of(fields);
        if (!line.details) {
            return std::nullopt;
        }
    }
    return line;
}

// Whether `lines` hold a round of the day's draw of `date`.
bool has_daily_round(const ScoreLines& lines, std::chrono::year_month_day date) {
    return std::any_of(lines.lines.begin(), lines.lines.end(), [date](const ScoreLine& line) {
        // A line of six numbers has no details, so it cannot count as a daily round.
        return line.details && line.details->played == Played::daily &&
               line.details->draw_date == date;
    });
}

// The lines of the file, under a lock the caller holds.
Result<ScoreLines> scores_in(const DataSet& data) {
    const auto file = data.folder() / data_file::scores;
    std::error_code ignored;
    // Without a file there are no scores yet, which is an empty result and not an error.
    if (!std::filesystem::exists(file, ignored)) {
        return ScoreLines{};
    }
    NUMERIX_TRY_ASSIGN(const NumberReader reader, NumberReader::open(file));
    return score_lines_of(reader.text());
}

}  // namespace

std::string date_text(std::chrono::year_month_day date) {
    std::string text;
    append_date(text, date);
    return text;
}

std::optional<std::chrono::year_month_day> date_of(std::string_view text) {
    if (!matches(text, time_pattern.substr(0, date_length))) {
        return std::nullopt;
    }
    const auto part = [&](std::size_t at, std::size_t length, int highest) {
        return whole_number_in(text.substr(at, length), 0, highest);
    };
    const auto year = part(0, 4, 9999);
    const auto month = part(5, 2, 12);
    const auto day = part(8, 2, 31);
    if (!year || !month || !day) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{*year},
                                           std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    // The ranges above start at 0 and take any day up to 31, so month 0, day 0 and 2026-02-30 get
    // this far; ok() refuses them.
    return date.ok() ? std::optional{date} : std::nullopt;
}

LocalTime local_time_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0: 126 and 11 stand for December 2026.
    const std::chrono::year_month_day day{
        std::chrono::year{local.tm_year + 1900},
        std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
        std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    // A leap second (tm_sec 60) counts as the next minute's first.
    return std::chrono::local_days{day} + std::chrono::hours{local.tm_hour} +
           std::chrono::minutes{local.tm_min} + std::chrono::seconds{local.tm_sec};
}

std::chrono::year_month_day local_date_today() {
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(local_time_now())};
}

std::string score_line_text(const ScoreLine& line) {
    std::string text;
    // The comma goes before the number unless the text is still empty, so only the record number
    // is without one.
    const auto field = [&text](long number) {
        if (!text.empty()) {
            text += ',';
        }
        append_compact_form(text, number);
    };
    for (const long number : {long{line.record_number}, long{line.target}, long{line.result},
                              long{line.score}, long{line.steps}, long{line.seconds}}) {
        field(number);
    }
    if (const auto& details = line.details) {
        // The time and the words are not numbers, so they bypass `field` and bring their own
        // commas.
        text += ',';
        append_time(text, details->ended);
        for (const int value : details->values) {
            field(value);
        }
        field(details->hints_taken);
        text.append(",").append(played_word(details->played).word);
        if (details->played == Played::daily) {
            text += ',';
            append_date(text, details->draw_date);
        }
        // Written whenever a duel part is present, whatever the way of play. A round played as a
        // duel must have one and others must not, or played() refuses the line when it is read
        // back.
        if (const auto& duel = details->duel) {
            text.append(",").append(duel->player_name).append(",").append(duel->duel_id);
        }
    }
    return text += line_end;
}

Result<AppendedScore> append_score(const DataSet& data, ScoreLine line) {
    // Held from the look at earlier rounds to the end of the append. Otherwise two programs could
    // both find no round of the day's draw and both save a full score.
    NUMERIX_TRY_ASSIGN(const FolderLock lock,
                       FolderLock::take(data.folder(), FolderLock::Mode::changing));
    bool counts = true;
    if (line.details && line.details->played == Played::daily) {
        NUMERIX_TRY_ASSIGN(const ScoreLines earlier, scores_in(data));
        counts = !has_daily_round(earlier, line.details->draw_date);
        // A later round of the same day's draw is still saved, but with a score of 0. If the
        // earlier lines cannot be read, the append does not take place.
        line.score = counts ? line.score : 0;
    }
    const auto file = data.folder() / data_file::scores;
    std::error_code ignored;
    // Asked before the append, which creates the file and would make the answer useless.
    const bool new_file = !std::filesystem::exists(file, ignored);
    NUMERIX_TRY(append_whole_to(file, score_line_text(line)));
    // A file the append made is whole on disk only once its name is.
    if (new_file) {
        NUMERIX_TRY(flush_folder_to_disk(data.folder()));
    }
    // The line goes back as saved, so the caller sees the score of 0 where the round did not
    // count.
    return AppendedScore{line, counts};
}

ScoreLines score_lines_of(std::string_view text) {
    ScoreLines read;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its line end. That case is handled apart because npos + 1 wraps
        // to 0, which would remove nothing and repeat the line for ever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Lines ending in CR LF and in LF alone read the same.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // Blank lines are passed over without being counted as skipped.
        if (line.empty()) {
            continue;
        }
        if (auto score_line = score_line_of(line)) {
            read.lines.push_back(*score_line);
        } else {
            ++read.skipped_lines;
        }
    }
    return read;
}

Result<ScoreLines> read_scores(const DataSet& data) {
    // The lock is a local, so it is let go only after scores_in has read the whole file.
    NUMERIX_TRY_ASSIGN(const FolderLock lock,
                       FolderLock::take(data.folder(), FolderLock::Mode::reading));
    return scores_in(data);
}

}  // namespace numerix
