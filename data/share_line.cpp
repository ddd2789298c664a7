/*
 * Builds the one-line French summary of a round: the draw's date, the target or the distance from
 * it, then steps, seconds and points.
 */
#include "share_line.h"

#include <cstdlib>

namespace numerix {

namespace {

std::string counted(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

}  // namespace

std::string share_line(const ScoreLine& line) {
    // The line must carry details: the optional is read without a test.
    std::string text = "NUMERIX " + date_text(line.details->draw_date) + " : ";
    if (line.result == line.target) {
        text += std::to_string(line.target);
    } else {
        text += "à " + std::to_string(std::llabs(line.result - line.target)) + " près";
    }
    return text + " en " + counted(line.steps, "étape", "étapes") + ", " +
           std::to_string(line.seconds) + " s, " + counted(line.score, "point", "points");
}

}  // namespace numerix
