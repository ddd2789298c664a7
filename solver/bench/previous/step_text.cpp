/*
 * Formats one arithmetic step as a spaced equation.
 */
#include <string>

#include "solver.h"

namespace numerix::previous {

std::string step_text(const Step& step) {
    // The operation's underlying value serves as its printed character.
    return std::to_string(step.left) + ' ' + static_cast<char>(step.operation) + ' ' +
           std::to_string(step.right) + " = " + std::to_string(step.result);
}

}  // namespace numerix::previous
