#pragma once
// "scores.dat": one line for each round of jeu played to its end, oldest first. Each line holds
// six numbers in compact form joined by commas, CR LF:
//
//     record number, number to reach, result, score, number of steps, seconds used
//     4,357,357,10,3,12
//
// initdata leaves the file alone, as it leaves "ch.dat".

#include <cstdint>
#include <string>
#include <vector>

#include "data_set.h"

namespace numerix {

namespace data_file {
constexpr const char* scores = "scores.dat";
}  // namespace data_file

struct ScoreLine {
    int record_number = 0;
    int target = 0;
    std::int64_t result = 0;
    int score = 0;
    int steps = 0;
    int seconds = 0;

    bool operator==(const ScoreLine&) const = default;
};

std::string score_line_text(const ScoreLine& line);

// Appends the line under the data folder's lock, whole or not at all: when it returns with
// success the line is on disk, the file's entry in the folder included when this line made it.
Status append_score(const DataSet& data, const ScoreLine& line);

// The lines of a text of "scores.dat", in order.
Result<std::vector<ScoreLine>> score_lines_of(NumberReader reader);

// Every line of the file, oldest first; none when there is no file yet.
Result<std::vector<ScoreLine>> read_scores(const DataSet& data);

}  // namespace numerix
