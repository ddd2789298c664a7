#pragma once
// The board of a round: six places, each holding a number or empty, and the steps played on
// them. A step takes the numbers of two places: the result goes into the first place and the
// second is emptied, so five steps leave one number. The rules are the solver's: every result a
// positive whole number no larger than largest_step_result, every division exact.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "solver/solver.h"
#include "solver/step_limit.h"

namespace numerix {

constexpr int place_count = 6;
constexpr int most_steps = place_count - 1;

// Why a step is not allowed.
enum class Refusal {
    empty_place,
    same_place,
    not_exact,     // a division with a remainder
    not_positive,  // a subtraction that gives 0 or less
    too_large,     // a result over largest_step_result, wider than a tile
};

// A step as the player made it: the places it took its numbers from (0 to 5), left to right.
struct PlayedStep {
    Step step;
    int first_place = 0;
    int second_place = 0;
};

class Board {
  public:
    // The draw's values in places 1 to 6.
    explicit Board(std::span<const int> values);

    // The number in `place` (0 to 5), or nothing when it is empty.
    std::optional<std::int64_t> number_at(int place) const;
    const std::vector<PlayedStep>& steps() const { return steps_; }

    // Whether the step is allowed, and why not.
    std::optional<Refusal> refusal(int first_place, Operation operation, int second_place) const;
    // Plays an allowed step: its result into the first place, the second emptied. A refused
    // step changes nothing.
    std::optional<Refusal> play(int first_place, Operation operation, int second_place);
    // Whether any step is allowed: false with one number left, or when every pair of numbers
    // breaks a rule with every operator.
    bool step_possible() const;
    // Takes back the last step: both places hold what they held before it. False when no step
    // is left to take back.
    bool take_back();

    // The number on the board closest to `target`, the lower one of two equally close.
    std::int64_t closest_to(int target) const;

  private:
    std::array<std::optional<std::int64_t>, place_count> places_;
    std::vector<PlayedStep> steps_;
};

// The points a result earns: 10 for the target itself, 7 for 1 to 5 away, 5 for 6 to 10 away,
// none further.
int score_for(std::int64_t result, int target);

}  // namespace numerix
