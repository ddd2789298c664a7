#include "scores.h"

#include <array>
#include <utility>

#include "lock.h"
#include "rewrite.h"

namespace numerix {

std::string score_line_text(const ScoreLine& line) {
    LineWriter text;
    text.compact(line.record_number).comma().compact(line.target).comma();
    text.compact(line.result).comma().compact(line.score).comma();
    text.compact(line.steps).comma().compact(line.seconds).end_line();
    return text.text();
}

Status append_score(const DataSet& data, const ScoreLine& line) {
    NUMERIX_TRY_ASSIGN(const FolderLock lock,
                       FolderLock::take(data.folder(), FolderLock::Mode::changing));
    const auto file = data.folder() / data_file::scores;
    std::error_code ignored;
    const bool new_file = !std::filesystem::exists(file, ignored);
    NUMERIX_TRY(append_whole_to(file, score_line_text(line)));
    // A file the append made is whole on disk only once its name is.
    return new_file ? flush_folder_to_disk(data.folder()) : success();
}

Result<std::vector<ScoreLine>> score_lines_of(NumberReader reader) {
    std::vector<ScoreLine> lines;
    while (!reader.at_end()) {
        std::array<int, 6> numbers;
        NUMERIX_TRY(reader.read_unit(numbers, "score line"));
        lines.push_back({numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]});
    }
    return lines;
}

Result<std::vector<ScoreLine>> read_scores(const DataSet& data) {
    NUMERIX_TRY_ASSIGN(const FolderLock lock,
                       FolderLock::take(data.folder(), FolderLock::Mode::reading));
    const auto file = data.folder() / data_file::scores;
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) {
        return std::vector<ScoreLine>{};
    }
    NUMERIX_TRY_ASSIGN(NumberReader reader, NumberReader::open(file));
    return score_lines_of(std::move(reader));
}

}  // namespace numerix
