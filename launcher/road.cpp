#include "road.h"

#include "data/deal_settings.h"

namespace numerix {

Result<RoundReport> round_report_of(std::string text) {
    RoundReport report;
    if (text.ends_with(encore_line)) {
        report.encore = true;
        text.erase(text.size() - encore_line.size());
    }
    ScoreLines read = score_lines_of(text);
    // jeu writes nothing else: a line that does not read is a report gone wrong.
    if (read.skipped_lines > 0) {
        return FileError{"jeu's report", "cannot read", "a line that is not a round's line"};
    }
    report.lines = std::move(read.lines);
    return report;
}

std::string record_line(const Choice& choice, std::string_view how) {
    std::string line{"numerix: record "};
    line += std::to_string(choice.number);
    line += ' ';
    line += how;
    if (choice.puzzle) {
        line += ": ";
        line += puzzle_text(*choice.puzzle);
    }
    return line;
}

}  // namespace numerix
