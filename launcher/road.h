#pragma once
// What the player's road (`numerix play`) hears from its programs: jeu's report of a dealt
// round, and the line that says a draw dealt.

#include <string>
#include <string_view>
#include <vector>

#include "data/choice.h"
#include "data/scores.h"

namespace numerix {

// jeu's report: the line of a round played to its end (none when it was abandoned), and after
// it, on a dealt round's end screen, whether the player asked for another ("Encore").
struct RoundReport {
    std::vector<ScoreLine> lines;
    bool encore = false;
};
Result<RoundReport> round_report_of(std::string text);

// "numerix: record 7 dealt: 25 100 9 4 1 8 -> 784", `how` being "dealt" there.
std::string record_line(const Choice& choice, std::string_view how);

}  // namespace numerix
