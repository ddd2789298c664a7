// The best answer: an exact solution with the fewest steps, else the closest result. A subset of
// k values takes k - 1 steps, so the fewest steps to a value is the size of the smallest subset
// that reaches it, less one.
//
// What two to four of the values give comes sorted from the ReachCache; making the sets of four
// is most of what a single draw costs, so they are made only once the draw gets past four
// values. Whether five or six values (or four, before their sets are made) reach a value is
// decided by their last step: a split into two parts, each result of the part with fewer, and
// each partner that would give the value, looked up on the other side (or, for a side of five
// values, decided the same way one level down). The results of five or six
// values near the target are found the same way, with the range of partners that would give a
// result in a window around it.
//
// Among equally short calculations, the one written out is chosen by a fixed order: subsets by
// size, then by the places of their values once sorted; a part's splits in the order of their
// subsets; the results of the walked side in the order they are first made (split by split,
// + - x /); and partners in the order of find_partner. The side walked is the one with fewer
// results, unless only the other one's results count as at hand, which depends on how far the
// search went: for an answer among up to four values, or among five split into two and three,
// subsets of up to three values; for a later exact answer, up to four; for the closest result,
// every subset but the whole draw. So the same draw always gets the same calculation.

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

#include "chain_order.h"
#include "function_ref.h"
#include "reach_cache.h"
#include "solver.h"
#include "step_rules.h"

namespace numerix {
namespace {

using step_rules::largest_result;
using step_rules::Value;
constexpr unsigned subset_count = 1U << max_puzzle_values;
constexpr int largest_kept = ReachCache::largest_group;
constexpr Value no_value = ~Value{0};
constexpr std::size_t known_count = 1024;

// The number of values in each subset, looked up: it is asked in the innermost loops.
constexpr auto subset_sizes = [] {
    std::array<int, subset_count> sizes{};
    for (unsigned mask = 0; mask < subset_count; ++mask) {
        sizes[mask] = std::popcount(mask);
    }
    return sizes;
}();

int size_of(unsigned mask) {
    return subset_sizes[mask];
}

bool is_kept(unsigned mask) {
    return size_of(mask) <= largest_kept;
}

// The values sought, lo to hi, both included; both are at least 1, as no step gives 0, and hi
// is at most the largest result of a step.
struct Window {
    Value lo;
    Value hi;
};

Value saturating_add(Value a, Value b) {
    return b > no_value - a ? no_value : a + b;
}

Value saturating_multiply(Value a, Value b) {
    return b != 0 && a > no_value / b ? no_value : a * b;
}

Value divide_rounding_up(Value a, Value b) {
    return a / b + (a % b != 0 ? 1 : 0);
}

// A result considered for the closest answer, in the order that picks one: nearer the target,
// then fewer values, then below rather than above. Subsets are searched in order, so the first
// that gives the best result is the one kept.
struct Candidate {
    Value value;
    unsigned mask;
    int size;
    Value distance;
    bool above;

    bool better_than(const Candidate& other) const {
        return std::tie(distance, size, above) < std::tie(other.distance, other.size, other.above);
    }
};

// The last step of a calculation: the left operand from one part, the right from the other.
struct Witness {
    unsigned left_mask;
    Value left;
    unsigned right_mask;
    Value right;
    Operation operation;
};

// A split of a part of five or six values into the side whose results are walked and the side
// where partners are sought.
struct Split {
    unsigned walked;
    unsigned sought;
    int smaller_size;
};

// Which splits of a part of five or six values a search uses, by the size of their smaller side.
using SplitKinds = unsigned;
constexpr SplitKinds every_split = ~0U;
constexpr SplitKinds split_kind(int smaller_size) {
    return 1U << smaller_size;
}

// Whether a part of five or six values reaches a value, kept for the rest of the draw.
struct Known {
    Value value = 0;
    std::uint32_t puzzle_number = 0;
    unsigned mask = 0;
    bool reached = false;
};

}  // namespace

class BestAnswerSearch {
  public:
    Answer run(const Puzzle& puzzle) {
        prepare(puzzle);
        for (std::size_t i = 0; i < static_cast<std::size_t>(count_); ++i) {
            if (values_[i] == target_) {
                return Answer{{}, static_cast<std::int64_t>(target_), true};
            }
        }
        for (int size = 2; size <= std::min(count_, largest_kept - 1); ++size) {
            for (unsigned mask : masks_of_size(size)) {
                if (kept_[mask]->contains(target_)) {
                    return answer(mask, target_, 3);
                }
            }
        }
        if (count_ >= largest_kept) {
            for (unsigned mask : masks_of_size(largest_kept)) {
                if (four_reach(mask, target_)) {
                    return answer(mask, target_, 3);
                }
            }
        }
        if (target_ == 0) {
            return closest();  // no step gives 0
        }
        list_splits();
        if (count_ >= 5) {
            for (unsigned mask : masks_of_size(5)) {
                if (reaches(mask, target_, split_kind(2))) {
                    return answer(mask, target_, 3);
                }
            }
            for (unsigned mask : masks_of_size(5)) {
                if (reaches(mask, target_, split_kind(1))) {
                    return answer(mask, target_, 4);
                }
            }
        }
        if (count_ == 6 && reaches(whole(), target_)) {
            return answer(whole(), target_, 4);
        }
        return closest();
    }

  private:
    unsigned whole() const { return (1U << count_) - 1; }

    std::span<const unsigned> masks_of_size(int size) const {
        const auto s = static_cast<std::size_t>(size);
        return std::span(masks_by_size_[s]).first(mask_counts_[s]);
    }

    void prepare(const Puzzle& puzzle) {
        assert(!puzzle.values.empty() && puzzle.values.size() <= max_puzzle_values);
        assert(puzzle.target >= 0);
        assert(std::all_of(puzzle.values.begin(), puzzle.values.end(),
                           [](int v) { return v >= 1 && v <= largest_step_result; }));
        count_ = static_cast<int>(puzzle.values.size());
        target_ = static_cast<Value>(puzzle.target);
        for (std::size_t i = 0; i < puzzle.values.size(); ++i) {
            values_[i] = static_cast<Value>(puzzle.values[i]);
        }
        std::sort(values_.begin(), values_.begin() + count_);
        find_canonical_masks();
        mask_counts_.fill(0);
        for (unsigned mask = 1; mask <= whole(); ++mask) {
            if (canonical_[mask] == mask) {
                const auto size = static_cast<std::size_t>(size_of(mask));
                masks_by_size_[size][mask_counts_[size]++] = mask;
            }
        }
        order_made_.fill(false);
        kept_.fill(nullptr);
        fours_kept_ = false;
        splits_listed_ = false;
        if (++puzzle_number_ == 0) {
            // So that nothing known of an earlier draw passes for this one.
            std::fill(known_.begin(), known_.end(), Known{});
        }
        cache_.begin_puzzle();
        for (int size = 1; size <= std::min(count_, largest_kept - 1); ++size) {
            keep_sets(size);
        }
    }

    // Equal values are interchangeable: a subset stands for all subsets with the same values,
    // the one that takes the first of each run of equal (sorted) values.
    void find_canonical_masks() {
        std::array<unsigned, max_puzzle_values> runs{};  // the places of each run of equal values
        std::size_t run_count = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(count_); ++i) {
            if (i == 0 || values_[i] != values_[i - 1]) {
                ++run_count;
            }
            runs[run_count - 1] |= 1U << i;
        }
        has_equal_values_ = run_count < static_cast<std::size_t>(count_);
        for (unsigned mask = 1; mask <= whole(); ++mask) {
            if (!has_equal_values_) {
                canonical_[mask] = mask;
                continue;
            }
            unsigned canonical = 0;
            for (std::size_t r = 0; r < run_count; ++r) {
                const unsigned first = runs[r] & (~runs[r] + 1);
                canonical |= ((1U << size_of(mask & runs[r])) - 1) * first;
            }
            canonical_[mask] = canonical;
        }
    }

    using Members = std::array<Value, largest_kept>;

    // The values of `mask` (up to four), sorted.
    std::span<const Value> members_of(unsigned mask, Members& members) const {
        std::size_t n = 0;
        for (unsigned rest = mask; rest != 0; rest &= rest - 1) {
            members[n++] = values_[static_cast<std::size_t>(std::countr_zero(rest))];
        }
        return std::span(members).first(n);
    }

    void keep_sets(int size) {
        for (unsigned mask : masks_of_size(size)) {
            if (!kept_[mask]) {
                Members members{};
                kept_[mask] = &cache_.reached(members_of(mask, members));
            }
        }
    }

    // Whether the four values of `mask` reach v: from their set when it is made already, else
    // from the results of their parts, so that a single draw answered with four values or fewer
    // makes no set of four.
    bool four_reach(unsigned mask, Value v) {
        Members members{};
        kept_[mask] = cache_.find(members_of(mask, members));
        if (kept_[mask]) {
            return kept_[mask]->contains(v);
        }
        const unsigned lowest = mask & (~mask + 1);
        for (unsigned a = (mask - 1) & mask; a != 0; a = (a - 1) & mask) {
            if ((a & lowest) == 0) {
                continue;
            }
            const ResultSet* walked = kept_[canonical_[a]];
            const ResultSet* sought = kept_[canonical_[mask ^ a]];
            if (sought->size() < walked->size()) {
                std::swap(walked, sought);
            }
            for (std::uint32_t x : walked->values()) {
                if (step_rules::find_partner(x, v, [&](const step_rules::Partnership& p) {
                        return sought->contains(p.partner);
                    })) {
                    return true;
                }
            }
        }
        return false;
    }

    // Fetched once a draw gets past four values.
    void keep_sets_of_four() {
        if (!fours_kept_ && count_ >= largest_kept) {
            keep_sets(largest_kept);
        }
        fours_kept_ = true;
    }

    // The splits of each part of five or six values, one for each pair of sides with different
    // values, those that are quickest to search first.
    void list_splits() {
        if (splits_listed_) {
            return;
        }
        known_.resize(known_count);
        keep_sets_of_four();
        for (int size = largest_kept + 1; size <= count_; ++size) {
            for (unsigned mask : masks_of_size(size)) {
                list_splits(mask);
            }
        }
        splits_listed_ = true;
    }

    void list_splits(unsigned mask) {
        std::vector<Split>& splits = splits_[mask];
        splits.clear();
        const unsigned lowest = mask & (~mask + 1);
        for (unsigned a = (mask - 1) & mask; a != 0; a = (a - 1) & mask) {
            if ((a & lowest) == 0) {
                continue;
            }
            unsigned walked = canonical_[a];
            unsigned sought = canonical_[mask ^ a];
            if (!is_kept(walked) ||
                (is_kept(sought) && kept_[sought]->size() < kept_[walked]->size())) {
                std::swap(walked, sought);
            }
            const bool seen =
                has_equal_values_ && std::any_of(splits.begin(), splits.end(), [&](const Split& s) {
                    return s.walked == walked && s.sought == sought;
                });
            if (!seen) {
                splits.push_back({walked, sought, std::min(size_of(walked), size_of(sought))});
            }
        }
        // By the size of the smaller side, which walks fewest results, but a side of five last.
        const auto order = [](const Split& split) {
            return is_kept(split.sought) ? split.smaller_size : max_puzzle_values;
        };
        // In place and in order among equals: a part has at most 31 splits.
        for (std::size_t i = 1; i < splits.size(); ++i) {
            const Split split = splits[i];
            std::size_t j = i;
            for (; j > 0 && order(split) < order(splits[j - 1]); --j) {
                splits[j] = splits[j - 1];
            }
            splits[j] = split;
        }
    }

    // Whether `mask` reaches v, through the kinds of split given when it has five or six values.
    bool reaches(unsigned mask, Value v, SplitKinds kinds = every_split) {
        mask = canonical_[mask];
        if (is_kept(mask)) {
            return kept_[mask]->contains(v);
        }
        // A part of five is asked about the same partners again when the steps are written.
        Known& known = known_[(v * subset_count + mask) % known_.size()];
        if (kinds == every_split && known.puzzle_number == puzzle_number_ && known.value == v &&
            known.mask == mask) {
            return known.reached;
        }
        const bool reached =
            std::any_of(splits_[mask].begin(), splits_[mask].end(), [&](const Split& split) {
                if ((kinds & split_kind(split.smaller_size)) == 0) {
                    return false;
                }
                const auto values = kept_[split.walked]->values();
                return std::any_of(values.begin(), values.end(), [&](std::uint32_t x) {
                    return step_rules::find_partner(x, v, [&](const step_rules::Partnership& p) {
                        return reaches(split.sought, p.partner);
                    });
                });
            });
        if (kinds == every_split) {
            known = {v, puzzle_number_, mask, reached};
        }
        return reached;
    }

    // Calls `visit` with the results of `mask` that lie in the window, some more than once,
    // until it returns true; whether it did. `visit` may narrow the window as it goes.
    bool for_each_in(unsigned mask, Window& window, FunctionRef<bool(Value)> visit) {
        mask = canonical_[mask];
        if (is_kept(mask)) {
            return for_each_kept(kept_[mask]->values(), window, visit);
        }
        for (const Split& split : splits_[mask]) {
            for (std::uint32_t x : kept_[split.walked]->values()) {
                if (for_each_step(x, split.sought, window, visit)) {
                    return true;
                }
            }
        }
        return false;
    }

    template <typename Visit>
    static bool for_each_kept(std::span<const std::uint32_t> set, const Window& window,
                              Visit&& visit) {
        if (window.lo > set.back() || window.hi < set.front()) {
            return false;
        }
        for (auto it = std::lower_bound(set.begin(), set.end(), window.lo);
             it != set.end() && *it <= window.hi; ++it) {
            if (visit(Value{*it})) {
                return true;
            }
        }
        return false;
    }

    // Every step of x with a result of `sought` that lands in the window: for each operation,
    // the range of partners that would give such a result, then each partner found there.
    bool for_each_step(Value x, unsigned sought, Window& window, FunctionRef<bool(Value)> visit) {
        const auto partners = [&](Value lo, Value hi, auto&& result_with) {
            if (lo > hi) {
                return false;
            }
            // A result of 0 marks a step that is not valid.
            const auto step = [&](Value y) {
                const Value r = result_with(y);
                return r >= window.lo && r <= window.hi && visit(r);
            };
            Window range{lo, hi};
            return is_kept(sought) ? for_each_kept(kept_[sought]->values(), range, step)
                                   : for_each_in(sought, range, step);
        };
        // x + y
        if (window.hi > x && partners(window.lo > x ? window.lo - x : 1, window.hi - x,
                                      [&](Value y) { return x + y; })) {
            return true;
        }
        // x - y, with y below x
        if (x > window.lo && partners(window.hi < x ? x - window.hi : 1, x - window.lo,
                                      [&](Value y) { return 2 * y != x ? x - y : 0; })) {
            return true;
        }
        // y - x, with y above x
        if (partners(saturating_add(window.lo, x), saturating_add(window.hi, x),
                     [&](Value y) { return y != 2 * x ? y - x : 0; })) {
            return true;
        }
        // x / y, with y from 2 to x
        if (partners(std::max<Value>(2, divide_rounding_up(x, window.hi)),
                     std::min(x, x / window.lo),
                     [&](Value y) { return x % y == 0 && x / y != y ? x / y : 0; })) {
            return true;
        }
        if (x <= 1) {
            return false;  // x x y and y / x want x of 2 or more
        }
        // x x y, with y 2 or more
        if (partners(std::max<Value>(2, divide_rounding_up(window.lo, x)), window.hi / x,
                     [&](Value y) { return x * y; })) {
            return true;
        }
        // y / x, with y above x
        return partners(std::max(x + 1, saturating_multiply(window.lo, x)),
                        saturating_add(saturating_multiply(window.hi, x), x - 1),
                        [&](Value y) { return y % x == 0 && y / x != x ? y / x : 0; });
    }

    Candidate candidate(Value v, unsigned mask) const {
        return {v, mask, size_of(mask), v > target_ ? v - target_ : target_ - v, v > target_};
    }

    // The results of a part of `size` values that could beat `best`, within `radius` of the
    // target.
    Window window_beating(const Candidate& best, int size, Value radius) const {
        Value below = best.distance - 1;
        const Value above = std::min(best.distance - 1, radius);
        if (size == best.size && best.above) {
            below = best.distance;  // as near and below wins
        }
        below = std::min(below, radius);
        // Kept from being empty: a window only bounds the search, each result found is still
        // compared with the best.
        return {target_ > below ? target_ - below : 1,
                std::clamp<Value>(saturating_add(target_, above), 1, largest_result)};
    }

    // The nearest result. Up to four values it is beside the target in each sorted set; for five
    // and six values it is sought in a window that narrows with each better result, first within
    // 3 of the target, where it almost always is, and only then as far as the best so far.
    Answer closest() {
        list_splits();
        Candidate best = candidate(values_[0], 1U);
        const auto consider = [&](Value v, unsigned mask) {
            const Candidate c = candidate(v, mask);
            if (c.better_than(best)) {
                best = c;
            }
        };
        for (int size = 1; size <= std::min(count_, largest_kept); ++size) {
            for (unsigned mask : masks_of_size(size)) {
                const std::span<const std::uint32_t> set = kept_[mask]->values();
                const auto it = std::lower_bound(set.begin(), set.end(), target_);
                if (it != set.end()) {
                    consider(*it, mask);
                }
                if (it != set.begin()) {
                    consider(*(it - 1), mask);
                }
            }
        }
        constexpr Value near_radius = 3;
        for (Value radius : {near_radius, no_value}) {
            bool found = false;
            for (int size = largest_kept + 1; size <= count_; ++size) {
                for (unsigned mask : masks_of_size(size)) {
                    Window window = window_beating(best, size, radius);
                    for_each_in(mask, window, [&](Value v) {
                        const Candidate c = candidate(v, mask);
                        if (c.better_than(best)) {
                            best = c;
                            found = true;
                            window = window_beating(best, size, radius);
                        }
                        return false;
                    });
                }
            }
            if (found || best.distance <= near_radius + 1) {
                break;
            }
        }
        return answer(best.mask, best.value, count_ - 1);
    }

    // `sets_at_hand`: the largest subsets whose results the choice of steps takes as listed.
    Answer answer(unsigned mask, Value v, int sets_at_hand) {
        Answer result{{}, static_cast<std::int64_t>(v), v == target_};
        append_steps(mask, v, sets_at_hand, result.steps);
        return result;
    }

    void append_steps(unsigned mask, Value v, int sets_at_hand, Steps& steps) {
        if (size_of(mask) == 1) {
            return;
        }
        // Every value of a set has a last step, unless the step rules are at fault; the steps
        // then stop short, which the tests see.
        const std::optional<Witness> witness = chosen_split(mask, v, sets_at_hand);
        if (!witness) {
            return;
        }
        append_steps(witness->left_mask, witness->left, sets_at_hand, steps);
        append_steps(witness->right_mask, witness->right, sets_at_hand, steps);
        steps.push_back(make_step(static_cast<std::int64_t>(witness->left), witness->operation,
                                  static_cast<std::int64_t>(witness->right)));
    }

    // The last step of the chosen calculation of v from `mask`: the first split, walking the
    // side with fewer results (or the one at hand), whose walked result has a partner on the
    // other side.
    std::optional<Witness> chosen_split(unsigned mask, Value v, int sets_at_hand) {
        const auto at_hand = [&](unsigned m) { return size_of(m) <= sets_at_hand; };
        const unsigned lowest = mask & (~mask + 1);
        for (unsigned part = (mask - 1) & mask; part != 0; part = (part - 1) & mask) {
            if ((part & lowest) == 0) {
                continue;
            }
            unsigned a = part;
            unsigned b = mask ^ part;
            if (!at_hand(a) || (at_hand(b) && fewer_results(b, a))) {
                std::swap(a, b);
            }
            for (Value x : order_made(a)) {
                std::optional<Witness> witness;
                step_rules::find_partner(x, v, [&](const step_rules::Partnership& p) {
                    if (!reaches(b, p.partner)) {
                        return false;
                    }
                    witness = p.x_left ? Witness{a, x, b, p.partner, p.operation}
                                       : Witness{b, p.partner, a, x, p.operation};
                    return true;
                });
                if (witness) {
                    return witness;
                }
            }
        }
        return std::nullopt;
    }

    // Whether `b` gives fewer distinct results than `a`. A part of five is counted only as far
    // as the comparison needs: its other side is a single value.
    bool fewer_results(unsigned b, unsigned a) {
        if (is_kept(a) && is_kept(b)) {
            return kept_[canonical_[b]]->size() < kept_[canonical_[a]]->size();
        }
        const std::size_t enough = kept_[canonical_[is_kept(a) ? a : b]]->size() + 1;
        return result_count_up_to(b, enough) < result_count_up_to(a, enough);
    }

    std::size_t result_count_up_to(unsigned mask, std::size_t enough) {
        if (is_kept(mask)) {
            return std::min(kept_[canonical_[mask]]->size(), enough);
        }
        std::vector<Value> distinct;
        Window everything{1, largest_result};
        for_each_in(mask, everything, [&](Value v) {
            if (std::find(distinct.begin(), distinct.end(), v) == distinct.end()) {
                distinct.push_back(v);
            }
            return distinct.size() >= enough;
        });
        return distinct.size();
    }

    // The results of `mask` in the order they are first made: split by split in the order of
    // their subsets, each pair of the sides' results in their own order, then + - x /.
    const std::vector<Value>& order_made(unsigned mask) {
        const unsigned c = canonical_[mask];
        std::vector<Value>& order = orders_[c];
        if (order_made_[c]) {
            return order;
        }
        order.clear();
        if (size_of(c) == 1) {
            order.push_back(values_[static_cast<std::size_t>(std::countr_zero(c))]);
        }
        const unsigned lowest = c & (~c + 1);
        for (unsigned a = (c - 1) & c; a != 0; a = (a - 1) & c) {
            if ((a & lowest) == 0) {
                continue;
            }
            for (Value x : order_made(a)) {
                for (Value y : order_made(c ^ a)) {
                    step_rules::for_each_result(x, y, [&](Value r) {
                        if (std::find(order.begin(), order.end(), r) == order.end()) {
                            order.push_back(r);
                        }
                    });
                }
            }
        }
        order_made_[c] = true;
        return order;
    }

    int count_ = 0;
    Value target_ = 0;
    std::array<Value, max_puzzle_values> values_{};
    std::array<unsigned, subset_count> canonical_{};
    bool has_equal_values_ = false;
    std::array<std::array<unsigned, 20>, max_puzzle_values + 1> masks_by_size_{};
    std::array<std::size_t, max_puzzle_values + 1> mask_counts_{};
    std::array<const ResultSet*, subset_count> kept_{};
    bool fours_kept_ = false;
    std::array<std::vector<Split>, subset_count> splits_;
    bool splits_listed_ = false;
    std::array<std::vector<Value>, subset_count> orders_;
    std::array<bool, subset_count> order_made_{};
    std::vector<Known> known_;  // made once a draw gets past four values
    std::uint32_t puzzle_number_ = 0;
    ReachCache cache_;
};

void SearchDeleter::operator()(BestAnswerSearch* search) const {
    delete search;
}

Answer Solver::best_answer(const Puzzle& puzzle) {
    if (!best_) {
        best_.reset(new BestAnswerSearch);
    }
    return best_->run(puzzle);
}

Answer best_answer(const Puzzle& puzzle) {
    return Solver().best_answer(puzzle);
}

}  // namespace numerix
