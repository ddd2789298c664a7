/*
 * Keeps a round's numbers in a fixed array of optionals and its steps in a stack. Each move goes
 * through refusal, which changes nothing: play asks it before writing, and step_possible tries it
 * on pairs of places. play saves both operands with their places, which is all take_back needs to
 * undo steps, newest first. score_for reads no board, only a result and a target.
 */
#include "board.h"

#include <cstdlib>

namespace numerix {

namespace {

bool valid_place(int place) {
    return place >= 0 && place < place_count;
}

// Does no checking of its own: a right side of 0 must not reach the division, and a remainder
// would be dropped.
std::int64_t apply(std::int64_t left, Operation operation, std::int64_t right) {
    switch (operation) {
        case Operation::add:
            return left + right;
        case Operation::subtract:
            return left - right;
        case Operation::multiply:
            return left * right;
        case Operation::divide:
            return left / right;
    }
    return 0;
}

}  // namespace

Board::Board(std::span<const int> values) {
    // Missing values leave the last places empty; extra ones are ignored.
    for (std::size_t place = 0; place < places_.size() && place < values.size(); ++place) {
        places_[place] = values[place];
    }
}

// A place out of range reads as empty, so refusal reports it as empty_place.
std::optional<std::int64_t> Board::number_at(int place) const {
    return valid_place(place) ? places_[static_cast<std::size_t>(place)] : std::nullopt;
}

bool Board::step_possible() const {
    constexpr Operation operations[] = {Operation::add, Operation::subtract, Operation::multiply,
                                        Operation::divide};
    for (int first = 0; first < place_count; ++first) {
        // Tries both orders of a pair, since 3 - 8 is refused where 8 - 3 is allowed.
        for (int second = 0; second < place_count; ++second) {
            for (const Operation operation : operations) {
                if (!refusal(first, operation, second)) {
                    return true;
                }
            }
        }
    }
    return false;
}

std::optional<Refusal> Board::refusal(int first_place, Operation operation,
                                      int second_place) const {
    const auto left = number_at(first_place);
    const auto right = number_at(second_place);
    // Comes first because the later rules dereference both numbers. The same empty place given
    // twice is thus empty_place, not same_place.
    if (!left || !right) {
        return Refusal::empty_place;
    }
    if (first_place == second_place) {
        return Refusal::same_place;
    }
    if (operation == Operation::divide && *left % *right != 0) {
        return Refusal::not_exact;
    }
    if (operation == Operation::subtract && *left <= *right) {
        return Refusal::not_positive;
    }
    // Both numbers are at most largest_step_result, so the product cannot overflow.
    if (apply(*left, operation, *right) > largest_step_result) {
        return Refusal::too_large;
    }
    return std::nullopt;
}

std::optional<Refusal> Board::play(int first_place, Operation operation, int second_place) {
    if (const auto refused = refusal(first_place, operation, second_place)) {
        return refused;
    }
    auto& first = places_[static_cast<std::size_t>(first_place)];
    auto& second = places_[static_cast<std::size_t>(second_place)];
    // Copies both operands before first, a reference into places_, is overwritten.
    const Step step{*first, operation, *second, apply(*first, operation, *second)};
    steps_.push_back({step, first_place, second_place});
    first = step.result;
    second.reset();
    return std::nullopt;
}

bool Board::take_back() {
    if (steps_.empty()) {
        return false;
    }
    // A reference into steps_, so the pop has to wait until both places are restored.
    const PlayedStep& last = steps_.back();
    places_[static_cast<std::size_t>(last.first_place)] = last.step.left;
    places_[static_cast<std::size_t>(last.second_place)] = last.step.right;
    steps_.pop_back();
    return true;
}

std::int64_t Board::closest_to(int target) const {
    std::optional<std::int64_t> closest;
    for (const auto& number : places_) {
        if (!number) {
            continue;
        }
        const std::int64_t distance = std::llabs(*number - target);
        // With 103 and 97 for a target of 100, both are 3 away and 97 wins in either order.
        if (!closest || distance < std::llabs(*closest - target) ||
            (distance == std::llabs(*closest - target) && *number < *closest)) {
            closest = number;
        }
    }
    // 0 is returned only for a board with no numbers.
    return closest.value_or(0);
}

int score_for(std::int64_t result, int target) {
    const std::int64_t distance = std::llabs(result - target);
    if (distance == 0) {
        return 10;
    }
    // The bands are tested from the nearest outwards: 494 for 500 is 6 away, fails here and earns
    // 5.
    if (distance <= 5) {
        return 7;
    }
    return distance <= 10 ? 5 : 0;
}

}  // namespace numerix
