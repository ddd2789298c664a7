#include "chain_order.h"

#include <array>
#include <bit>
#include <cassert>
#include <utility>

namespace numerix {

Step make_step(std::int64_t left, Operation operation, std::int64_t right) {
    if ((operation == Operation::add || operation == Operation::multiply) && left < right) {
        std::swap(left, right);
    }
    std::int64_t result = 0;
    switch (operation) {
        case Operation::add:
            result = left + right;
            break;
        case Operation::subtract:
            result = left - right;
            break;
        case Operation::multiply:
            result = left * right;
            break;
        case Operation::divide:
            result = left / right;
            break;
    }
    return {left, operation, right, result};
}

namespace {

// A search over the ways to split the chain's terms into the two operands of its last step, and
// so on down. A part of the chain is named by a mask of term positions and whether its signs are
// flipped: the right operand of a subtraction holds its subtracted terms as added ones.
class ChainSearch {
  public:
    ChainSearch(ChainKind kind, std::span<const ChainTerm> terms) : kind_(kind), terms_(terms) {
        assert(terms.size() >= 2 && terms.size() <= max_chain_terms);
    }

    unsigned whole() const { return (1U << terms_.size()) - 1; }

    bool workable(unsigned mask, bool flip) {
        auto& known = known_[flip][mask];
        if (known == Known::unknown) {
            known = search(mask, flip) ? Known::yes : Known::no;
        }
        return known == Known::yes;
    }

    std::int64_t append_steps(unsigned mask, bool flip, Steps& steps) {
        if (std::has_single_bit(mask)) {
            return terms_[static_cast<std::size_t>(std::countr_zero(mask))].value;
        }
        const Split split = split_[flip][mask];
        const bool inverse =
            split.operation == Operation::subtract || split.operation == Operation::divide;
        const std::int64_t left = append_steps(split.left, flip, steps);
        const std::int64_t right = append_steps(mask ^ split.left, flip != inverse, steps);
        steps.push_back(make_step(left, split.operation, right));
        return steps.back().result;
    }

  private:
    enum class Known : std::uint8_t { unknown, yes, no };
    struct Split {
        unsigned left = 0;
        Operation operation = Operation::add;
    };
    // A part's value as a fraction; a sum's denominator is 1.
    struct Fraction {
        std::int64_t numerator = 0;
        std::int64_t denominator = 1;
    };

    Fraction value(unsigned mask, bool flip) const {
        Fraction f{kind_ == ChainKind::sum ? 0 : 1, 1};
        for (std::size_t i = 0; i < terms_.size(); ++i) {
            if ((mask >> i & 1U) == 0) {
                continue;
            }
            const bool inverted = terms_[i].inverted != flip;
            if (kind_ == ChainKind::sum) {
                f.numerator += inverted ? -terms_[i].value : terms_[i].value;
            } else if (inverted) {
                f.denominator *= terms_[i].value;
            } else {
                f.numerator *= terms_[i].value;
            }
        }
        return f;
    }

    bool search(unsigned mask, bool flip) {
        if (std::has_single_bit(mask)) {
            return terms_[static_cast<std::size_t>(std::countr_zero(mask))].inverted == flip;
        }
        const Fraction whole_value = value(mask, flip);
        if (whole_value.numerator <= 0 || whole_value.numerator % whole_value.denominator != 0 ||
            whole_value.numerator / whole_value.denominator > largest_step_result) {
            return false;
        }
        for (unsigned left = (mask - 1) & mask; left != 0; left = (left - 1) & mask) {
            const unsigned right = mask ^ left;
            if (!workable(left, flip)) {
                continue;
            }
            const Fraction l = value(left, flip);
            const std::int64_t a = l.numerator / l.denominator;
            // Same signs on both sides: + or x.
            if (workable(right, flip)) {
                const Fraction r = value(right, flip);
                const std::int64_t b = r.numerator / r.denominator;
                if (kind_ == ChainKind::sum || (a != 1 && b != 1)) {
                    split_[flip][mask] = {
                        left, kind_ == ChainKind::sum ? Operation::add : Operation::multiply};
                    return true;
                }
            }
            // Right side flipped: - or /.
            if (workable(right, !flip)) {
                const Fraction r = value(right, !flip);
                const std::int64_t b = r.numerator / r.denominator;
                const bool valid = kind_ == ChainKind::sum ? a > b && a - b != b
                                                           : b != 1 && a % b == 0 && a / b != b;
                if (valid) {
                    split_[flip][mask] = {
                        left, kind_ == ChainKind::sum ? Operation::subtract : Operation::divide};
                    return true;
                }
            }
        }
        return false;
    }

    ChainKind kind_;
    std::span<const ChainTerm> terms_;
    std::array<std::array<Known, 1U << max_chain_terms>, 2> known_{};
    std::array<std::array<Split, 1U << max_chain_terms>, 2> split_{};
};

bool has_factor_one(std::span<const ChainTerm> terms) {
    for (const ChainTerm& term : terms) {
        if (term.value == 1) {
            return true;
        }
    }
    return false;
}

// The usual order settles almost every chain at once: add (multiply) the added (multiplied)
// terms, then the subtracted (divided) ones, and take one from the other. Each partial result
// is at most the one it adds up to, so the limit on a step needs looking at only there.
bool usual_order_works(ChainKind kind, std::span<const ChainTerm> terms) {
    if (kind == ChainKind::product && has_factor_one(terms)) {
        return false;
    }
    std::int64_t kept = kind == ChainKind::sum ? 0 : 1;
    std::int64_t taken = kind == ChainKind::sum ? 0 : 1;
    bool any_taken = false;
    for (const ChainTerm& term : terms) {
        std::int64_t& side = term.inverted ? taken : kept;
        side = kind == ChainKind::sum ? side + term.value : side * term.value;
        any_taken = any_taken || term.inverted;
    }
    if (kept > largest_step_result) {
        return false;
    }
    if (!any_taken) {
        return true;
    }
    if (kind == ChainKind::sum) {
        return kept > taken && kept - taken != taken;
    }
    return kept % taken == 0 && kept / taken != taken;
}

// A chain of two terms is one step, most chains of all.
bool one_step_works(ChainKind kind, const ChainTerm& a, const ChainTerm& b) {
    if (a.inverted && b.inverted) {
        return false;
    }
    const ChainTerm& kept = a.inverted ? b : a;
    const ChainTerm& taken = a.inverted ? a : b;
    const std::int64_t x = kept.value;
    const std::int64_t y = taken.value;
    std::int64_t result = 0;
    if (kind == ChainKind::sum) {
        result = taken.inverted ? x - y : x + y;
    } else {
        if (x == 1 || y == 1 || (taken.inverted && x % y != 0)) {
            return false;
        }
        result = taken.inverted ? x / y : x * y;
    }
    return result > 0 && result <= largest_step_result && result != x && result != y;
}

bool has_taken_term(std::span<const ChainTerm> terms) {
    for (const ChainTerm& term : terms) {
        if (term.inverted) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool chain_is_workable(ChainKind kind, std::span<const ChainTerm> terms) {
    if (terms.size() == 2) {
        return one_step_works(kind, terms[0], terms[1]);
    }
    if (usual_order_works(kind, terms)) {
        return true;
    }
    // With nothing taken the usual order is the only kind there is (every order ends at the same
    // value, which the limit on a step may exceed); a factor 1 fails every order.
    if (!has_taken_term(terms) || (kind == ChainKind::product && has_factor_one(terms))) {
        return false;
    }
    ChainSearch search(kind, terms);
    return search.workable(search.whole(), false);
}

std::int64_t append_chain_steps(ChainKind kind, std::span<const ChainTerm> terms, Steps& steps) {
    ChainSearch search(kind, terms);
    [[maybe_unused]] const bool workable = search.workable(search.whole(), false);
    assert(workable);
    return search.append_steps(search.whole(), false, steps);
}

}  // namespace numerix
