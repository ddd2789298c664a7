#pragma once
// "scores.dat": one line for each round of jeu played to its end, oldest first, its fields joined
// by commas, CR LF:
//
//     record number, number to reach, result, score, number of steps, seconds used,
//     when the round ended (local time), the six values, hints taken, what was played
//     4,357,357,10,3,12,2026-12-25T17:20:03,100,75,50,25,3,6,0,chosen
//
// The fields after the fifteenth depend on what was played: the day's draw ("daily") has one
// more, the date whose draw it was, which may be earlier than the round's end (a day caught up):
//     5,634,634,10,4,21,2026-12-26T08:00:00,25,50,1,3,7,7,0,daily,2026-12-20
// A duel round's line ("duel") has two more: the player's name and the duel's id, the same on
// every line of the duel:
//     9,634,631,7,4,40,2026-12-25T18:02:11,25,50,1,3,7,7,0,duel,Alice,20261225-180130-3fa9
//
// Lines written before the fields after the sixth hold the first six alone, and still read.
// initdata leaves the file alone, as it leaves "ch.dat".

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data_set.h"

namespace numerix {

namespace data_file {
constexpr const char* scores = "scores.dat";
}  // namespace data_file

// A moment of the wall clock's local time, to the second.
using LocalTime = std::chrono::local_seconds;
LocalTime local_time_now();
// The date of the wall clock's local time.
std::chrono::year_month_day local_date_today();

// How the round's draw came to be played; its word in the line is in the comment.
enum class Played {
    chosen,  // "chosen": a record chosen in lire
    dealt,   // "dealt": dealt on the deal screen
    daily,   // "daily": the day's draw
    duel,    // "duel": a round of a duel, its line ending in a DuelPart
};

// Who played a duel round, and which duel it belongs to (see duel.h).
struct DuelPart {
    std::string player_name;
    std::string duel_id;

    bool operator==(const DuelPart&) const = default;
};

// A date as "scores.dat" writes it, YYYY-MM-DD; none for any other text or a day that is not.
std::string date_text(std::chrono::year_month_day date);
std::optional<std::chrono::year_month_day> date_of(std::string_view text);

// What a line holds after its first six fields.
struct RoundDetails {
    LocalTime ended{};
    std::array<int, 6> values{};  // the draw's, in its record's order
    int hints_taken = 0;
    Played played = Played::chosen;
    // Played::daily: the date whose draw it was.
    std::chrono::year_month_day draw_date{};
    std::optional<DuelPart> duel{};  // exactly when played is Played::duel

    bool operator==(const RoundDetails&) const = default;
};

struct ScoreLine {
    int record_number = 0;
    int target = 0;
    std::int64_t result = 0;
    int score = 0;
    int steps = 0;
    int seconds = 0;
    // None on a line of the first six fields alone: a round whose end, values and way of play
    // are unknown, and which took no hint (there were none then).
    std::optional<RoundDetails> details{};

    bool operator==(const ScoreLine&) const = default;
};

std::string score_line_text(const ScoreLine& line);

// Appends the line under the data folder's lock, whole or not at all: when it returns with
// success the line is on disk, the file's entry in the folder included when this line made it.
// The day's draw scores once a date: a daily line whose date the file already has a daily line
// for does not count, and is written, and returned, with a score of 0. The file is read under
// the same lock, so of two rounds of a date ending at once only one counts.
struct AppendedScore {
    ScoreLine line;
    bool counts = true;
};
Result<AppendedScore> append_score(const DataSet& data, ScoreLine line);

// What a text of "scores.dat" holds: the lines that read, in order, and how many did not (a
// damaged line: a field missing, too many, or one that is not what its place holds). An empty
// line holds no round and is not counted.
struct ScoreLines {
    std::vector<ScoreLine> lines;
    int skipped_lines = 0;
};
ScoreLines score_lines_of(std::string_view text);

// Every line of the file, oldest first; none when there is no file yet.
Result<ScoreLines> read_scores(const DataSet& data);

}  // namespace numerix
