#include <string>

#include "round.h"
#include "screen.h"
#include "solver/solver.h"

namespace numerix {

namespace {

// The numbers left on the board and the number to reach, as the solver takes a draw.
Puzzle board_puzzle(const Round& round) {
    Puzzle puzzle{.values = {}, .target = round.puzzle.target};
    for (int place = 0; place < place_count; ++place) {
        if (const auto number = round.board.number_at(place)) {
            puzzle.values.push_back(static_cast<int>(*number));
        }
    }
    return puzzle;
}

std::string reach_text(const Answer& answer) {
    if (!answer.exact) {
        return "au mieux " + std::to_string(answer.result);
    }
    const std::size_t steps = answer.steps.size();
    if (steps == 0) {
        return "exact possible sans calcul";
    }
    return "exact possible en " + std::to_string(steps) + (steps == 1 ? " étape" : " étapes");
}

// With no step that gets closer, the best is to validate the board as it is.
std::string step_hint_text(const Answer& answer) {
    return answer.steps.empty() ? "indice : aucun calcul, Valider"
                                : "indice : " + step_text(answer.steps.front());
}

}  // namespace

void give_hint(Round& round) {
    const Answer answer = best_answer(board_puzzle(round));
    ++round.hints_taken;
    show_message(round.system.screen(),
                 round.hints_taken == 1 ? reach_text(answer) : step_hint_text(answer),
                 Colour::white);
}

}  // namespace numerix
