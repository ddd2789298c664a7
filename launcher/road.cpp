#include "road.h"

#include "data/deal_settings.h"

namespace numerix {

Result<RoundReport> round_report_of(std::string text) {
    RoundReport report;
    if (text.ends_with(encore_line)) {
        report.encore = true;
        text.erase(text.size() - encore_line.size());
    }
    Result<std::vector<ScoreLine>> lines = score_lines_of(NumberReader{"jeu's report", text});
    if (!lines) {
        return lines.error();
    }
    report.lines = std::move(*lines);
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
