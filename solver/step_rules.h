#pragma once
// The steps that add something: every result of one step on two values, and, seen from one
// operand, every partner that gives a wanted value. A step whose result equals one of its
// operands (x 1, / 1, 10 - 5 = 5, 25 / 5 = 5) is not one of them, nor one whose result is over
// largest_step_result.

#include <algorithm>
#include <cstdint>

#include "solver.h"

namespace numerix::step_rules {

using Value = std::uint64_t;
constexpr Value largest_result = static_cast<Value>(largest_step_result);

// Every result of one step on x and y (both at most largest_result), in the order + - x /.
template <typename Visit>
void for_each_result(Value x, Value y, Visit&& visit) {
    const Value high = std::max(x, y);
    const Value low = std::min(x, y);
    if (high + low <= largest_result) {
        visit(high + low);
    }
    if (high != low && high - low != low) {
        visit(high - low);
    }
    if (low > 1) {
        if (high * low <= largest_result) {
            visit(high * low);
        }
        if (high % low == 0 && high / low != low) {
            visit(high / low);
        }
    }
}

// Whether d divides n; in 32 bits when both fit, which is most of the time and much quicker.
inline bool divides(Value d, Value n) {
    if ((d | n) >> 32 == 0) {
        return static_cast<std::uint32_t>(n) % static_cast<std::uint32_t>(d) == 0;
    }
    return n % d == 0;
}

// One step seen from one operand: x together with `partner` gives the value sought.
struct Partnership {
    Value partner;
    Operation operation;
    bool x_left;  // x is the left operand
};

// Every partner y such that one step on x and y gives v, in a fixed order, until `visit` returns
// true; whether it did. x is at most largest_result, and so is every partner.
template <typename Visit>
bool find_partner(Value x, Value v, Visit&& visit) {
    if (v == 0 || v > largest_result) {
        return false;  // no step gives 0, nor more than the limit
    }
    if (v > x && visit(Partnership{v - x, Operation::add, true})) {
        return true;
    }
    if (x > v && x != 2 * v && visit(Partnership{x - v, Operation::subtract, true})) {
        return true;
    }
    if (v != x && v + x <= largest_result &&
        visit(Partnership{v + x, Operation::subtract, false})) {
        return true;
    }
    // At most one division: v by x when v is the larger, x by v when x is.
    if (x > 1 && v > x && divides(x, v) && visit(Partnership{v / x, Operation::multiply, true})) {
        return true;
    }
    if (x > v && divides(v, x) && x / v != v &&
        visit(Partnership{x / v, Operation::divide, true})) {
        return true;
    }
    return x > 1 && v != x && v * x <= largest_result &&
           visit(Partnership{v * x, Operation::divide, false});
}

}  // namespace numerix::step_rules
