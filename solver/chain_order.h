#pragma once
// The order in which one chain of a calculation is worked out. A chain is a run of + and -
// (its terms added or subtracted) or of x and / (its factors multiplied or divided); its normal
// form keeps only the multiset of signed terms, so the solver must find whether some order of
// steps works: every intermediate result a positive whole number no larger than
// largest_step_result, every division exact, and no step that gives back one of its operands.

#include <cstdint>
#include <span>

#include "solver.h"

namespace numerix {

enum class ChainKind : std::uint8_t { sum, product };

struct ChainTerm {
    std::int64_t value = 0;
    bool inverted = false;  // subtracted, or divided by
};

constexpr int max_chain_terms = max_puzzle_values;

// Whether the terms (two to six) can be combined into the chain's value by valid steps.
bool chain_is_workable(ChainKind kind, std::span<const ChainTerm> terms);

// The steps that combine the terms, appended to `steps`; `terms` must be workable. The terms'
// own steps are the caller's. Returns the chain's value.
std::int64_t append_chain_steps(ChainKind kind, std::span<const ChainTerm> terms, Steps& steps);

// The one step `left op right`, with the operands ordered as Step says.
Step make_step(std::int64_t left, Operation operation, std::int64_t right);

}  // namespace numerix
