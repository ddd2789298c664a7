// The best answer: for each subset of the draw, the set of values that its members give when all
// of them are used. A subset of k values takes k - 1 steps, so the fewest steps to the target is
// the size of the smallest subset that reaches it, less one.
//
// The sets of up to three values are built outright. Whether more values reach the target is
// decided by its last step: some split into two parts, one value from one side, and the partner
// it needs looked up on the other side (which, when its set is not built, is decided the same
// way). The sets of four values are built only when the cheaper splits found nothing, and only
// a draw with no exact solution has every set built, to find the closest result.

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "chain_order.h"
#include "solver.h"

namespace numerix::previous {
namespace {

using Value = std::uint64_t;
constexpr unsigned subset_count = 1U << max_draw_values;

// The values reached by one subset, each once: an open-addressing table (0 marks a free slot,
// as no value is 0) beside the list of its members.
class ValueSet {
  public:
    // Empties the set, keeping its memory when the capacity stays.
    void clear(int capacity_log2) {
        if (slots_.size() == std::size_t{1} << capacity_log2) {
            for (std::size_t slot : used_) {
                slots_[slot] = 0;
            }
        } else {
            slots_.assign(std::size_t{1} << capacity_log2, 0);
            shift_ = 64 - capacity_log2;
        }
        used_.clear();
        items_.clear();
    }

    bool contains(Value v) const {
        if (v == 0) {
            return false;
        }
        for (std::size_t i = slot_of(v);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i] == v) {
                return true;
            }
            if (slots_[i] == 0) {
                return false;
            }
        }
    }

    void insert(Value v) {
        std::size_t i = slot_of(v);
        while (slots_[i] != 0) {
            if (slots_[i] == v) {
                return;
            }
            i = (i + 1) & (slots_.size() - 1);
        }
        slots_[i] = v;
        used_.push_back(i);
        items_.push_back(v);
        if (items_.size() * 2 > slots_.size()) {
            grow();
        }
    }

    std::span<const Value> items() const { return items_; }

  private:
    std::size_t slot_of(Value v) const {
        return static_cast<std::size_t>((v * 0x9E3779B97F4A7C15ULL) >> shift_);
    }

    void grow() {
        std::vector<Value> members = std::move(items_);
        clear(64 - shift_ + 1);
        for (Value v : members) {
            insert(v);
        }
    }

    std::vector<Value> slots_;
    std::vector<std::size_t> used_;
    std::vector<Value> items_;
    int shift_ = 64;
};

// Every result of one step on x and y that adds something.
template <typename Visit>
void for_each_result(Value x, Value y, Visit&& visit) {
    const Value high = std::max(x, y);
    const Value low = std::min(x, y);
    visit(high + low);
    if (high != low && high - low != low) {
        visit(high - low);
    }
    if (low != 1) {
        visit(high * low);
        if (high % low == 0 && high / low != low) {
            visit(high / low);
        }
    }
}

// One step seen from one operand: x together with `partner` gives the value sought.
struct Partnership {
    Value partner;
    Operation operation;
    bool x_left;  // x is the left operand
};

// Every partner y such that one step on x and y gives v, and adds something.
template <typename Visit>
bool find_partner(Value x, Value v, Visit&& visit) {
    if (v == 0) {
        return false;  // no step gives 0
    }
    if (v > x && visit(Partnership{v - x, Operation::add, true})) {
        return true;
    }
    if (x > v && x != 2 * v && visit(Partnership{x - v, Operation::subtract, true})) {
        return true;
    }
    if (v != x && visit(Partnership{v + x, Operation::subtract, false})) {
        return true;
    }
    if (x != 1 && v % x == 0 && v != x && visit(Partnership{v / x, Operation::multiply, true})) {
        return true;
    }
    if (x % v == 0 && x != v && x / v != v && visit(Partnership{x / v, Operation::divide, true})) {
        return true;
    }
    return x != 1 && v != x && visit(Partnership{v * x, Operation::divide, false});
}

struct Witness {
    unsigned left_mask;
    Value left;
    unsigned right_mask;
    Value right;
    Operation operation;
};

// Orders candidates: nearer the target, then fewer steps, then below rather than above.
struct Closeness {
    Value distance;
    int size;
    bool above;

    auto operator<=>(const Closeness&) const = default;
};

}  // namespace

class BestAnswerSearch {
  public:
    BestAnswerSearch() {
        for (unsigned mask = 0; mask < subset_count; ++mask) {
            sizes_[mask] = std::popcount(mask);
        }
    }

    Answer run(const Draw& draw) {
        assert(!draw.values.empty() && draw.values.size() <= max_draw_values);
        assert(draw.target >= 0);
        assert(std::all_of(draw.values.begin(), draw.values.end(),
                           [](int v) { return v >= 1 && v <= highest_draw_value; }));
        count_ = static_cast<int>(draw.values.size());
        target_ = static_cast<Value>(draw.target);
        for (std::size_t i = 0; i < draw.values.size(); ++i) {
            values_[i] = static_cast<Value>(draw.values[i]);
        }
        std::sort(values_.begin(), values_.begin() + count_);
        for (auto& masks : masks_by_size_) {
            masks.clear();
        }
        for (unsigned mask = 1; mask <= whole(); ++mask) {
            canonical_[mask] = canonical_of(mask);
            built_[mask] = false;
            if (canonical_[mask] == mask) {
                masks_by_size_[static_cast<std::size_t>(sizes_[mask])].push_back(mask);
            }
        }
        for (int i = 0; i < count_; ++i) {
            if (values_[static_cast<std::size_t>(i)] == target_) {
                return Answer{{}, static_cast<std::int64_t>(target_), true};
            }
        }
        // Up to three values: build their sets and look.
        for (int size = 1; size <= std::min(count_, 3); ++size) {
            for (unsigned mask : masks_of_size(size)) {
                build(mask);
                if (size > 1 && reached(mask).contains(target_)) {
                    return answer(mask, target_);
                }
            }
        }
        if (target_ == 0) {
            return closest();  // no step gives 0
        }
        // Four values, then five, by their last step between sets already built: this settles
        // most draws before the sets of four values are needed.
        for (int size = 4; size <= std::min(count_, 5); ++size) {
            for (unsigned mask : masks_of_size(size)) {
                if (find_split(mask, target_, Lookup::built_only)) {
                    return answer(mask, target_);
                }
            }
        }
        for (unsigned mask : masks_of_size(4)) {
            build(mask);
        }
        for (int size = 5; size <= count_; ++size) {
            for (unsigned mask : masks_of_size(size)) {
                if (find_split(mask, target_, Lookup::any)) {
                    return answer(mask, target_);
                }
            }
        }
        return closest();
    }

  private:
    unsigned whole() const { return (1U << count_) - 1; }

    // Equal values are interchangeable: a subset stands for all subsets with the same values,
    // the one that takes the first of each run of equal (sorted) values.
    unsigned canonical_of(unsigned mask) const {
        unsigned result = 0;
        for (int i = 0; i < count_;) {
            int run_end = i;
            int taken = 0;
            while (run_end < count_ && values_[static_cast<std::size_t>(run_end)] ==
                                           values_[static_cast<std::size_t>(i)]) {
                taken += static_cast<int>(mask >> run_end & 1U);
                ++run_end;
            }
            for (int k = 0; k < taken; ++k) {
                result |= 1U << (i + k);
            }
            i = run_end;
        }
        return result;
    }

    const std::vector<unsigned>& masks_of_size(int size) const {
        return masks_by_size_[static_cast<std::size_t>(size)];
    }

    ValueSet& reached(unsigned mask) { return sets_[canonical_[mask]]; }
    bool is_built(unsigned mask) const { return built_[canonical_[mask]]; }

    void build(unsigned mask) {
        ValueSet& set = sets_[mask];
        const int size = sizes_[mask];
        set.clear(size == 1 ? 1 : 3 * size - 2);
        if (size == 1) {
            set.insert(values_[static_cast<std::size_t>(std::countr_zero(mask))]);
        } else {
            for_each_split(mask, [&](unsigned a, unsigned b) {
                for (Value x : reached(a).items()) {
                    for (Value y : reached(b).items()) {
                        for_each_result(x, y, [&](Value v) { set.insert(v); });
                    }
                }
                return false;
            });
        }
        built_[mask] = true;
    }

    // Each split of `mask` into two non-empty parts once; stops when `visit` returns true.
    template <typename Visit>
    bool for_each_split(unsigned mask, Visit&& visit) {
        const unsigned lowest = mask & (~mask + 1);
        for (unsigned a = (mask - 1) & mask; a != 0; a = (a - 1) & mask) {
            if ((a & lowest) != 0 && visit(a, mask ^ a)) {
                return true;
            }
        }
        return false;
    }

    bool contains(unsigned mask, Value v) {
        return is_built(mask) ? reached(mask).contains(v)
                              : find_split(mask, v, Lookup::any).has_value();
    }

    enum class Lookup { built_only, any };

    // How `mask` reaches v by its last step, if it does; with built_only, only through splits
    // whose both sides are built.
    std::optional<Witness> find_split(unsigned mask, Value v, Lookup lookup) {
        std::optional<Witness> witness;
        for_each_split(mask, [&](unsigned a, unsigned b) {
            if (lookup == Lookup::built_only && !(is_built(a) && is_built(b))) {
                return false;
            }
            // Walk the side that is built and smaller; look up on the other.
            if (!is_built(a) ||
                (is_built(b) && reached(b).items().size() < reached(a).items().size())) {
                std::swap(a, b);
            }
            for (Value x : reached(a).items()) {
                const bool found = find_partner(x, v, [&](const Partnership& p) {
                    if (!contains(b, p.partner)) {
                        return false;
                    }
                    witness = p.x_left ? Witness{a, x, b, p.partner, p.operation}
                                       : Witness{b, p.partner, a, x, p.operation};
                    return true;
                });
                if (found) {
                    return true;
                }
            }
            return false;
        });
        return witness;
    }

    void append_steps(unsigned mask, Value v, Steps& steps) {
        if (sizes_[mask] == 1) {
            return;
        }
        const std::optional<Witness> witness = find_split(mask, v, Lookup::any);
        assert(witness);
        append_steps(witness->left_mask, witness->left, steps);
        append_steps(witness->right_mask, witness->right, steps);
        steps.push_back(make_step(static_cast<std::int64_t>(witness->left), witness->operation,
                                  static_cast<std::int64_t>(witness->right)));
    }

    Answer answer(unsigned mask, Value v) {
        Answer result{{}, static_cast<std::int64_t>(v), v == target_};
        append_steps(mask, v, result.steps);
        return result;
    }

    Closeness closeness(Value v, int size) const {
        return {v > target_ ? v - target_ : target_ - v, size, v > target_};
    }

    Answer closest() {
        for (int size = 2; size < count_; ++size) {
            for (unsigned mask : masks_of_size(size)) {
                if (!is_built(mask)) {
                    build(mask);
                }
            }
        }
        std::optional<Closeness> best;
        unsigned best_mask = 0;
        Value best_value = 0;
        const auto consider = [&](unsigned mask, Value v) {
            const Closeness c = closeness(v, sizes_[mask]);
            if (!best || c < *best) {
                best = c;
                best_mask = mask;
                best_value = v;
            }
        };
        for (unsigned mask = 1; mask <= whole(); ++mask) {
            if (canonical_[mask] == mask && is_built(mask)) {
                for (Value v : reached(mask).items()) {
                    consider(mask, v);
                }
            }
        }
        if (!is_built(whole())) {
            for_each_split(whole(), [&](unsigned a, unsigned b) {
                for (Value x : reached(a).items()) {
                    for (Value y : reached(b).items()) {
                        for_each_result(x, y, [&](Value v) { consider(whole(), v); });
                    }
                }
                return false;
            });
        }
        return answer(best_mask, best_value);
    }

    int count_ = 0;
    Value target_ = 0;
    std::array<Value, max_draw_values> values_{};
    std::array<int, subset_count> sizes_{};
    std::array<unsigned, subset_count> canonical_{};
    std::array<std::vector<unsigned>, max_draw_values + 1> masks_by_size_;
    std::array<ValueSet, subset_count> sets_;
    std::array<bool, subset_count> built_{};
};

void SearchDeleter::operator()(BestAnswerSearch* search) const {
    delete search;
}

Answer Solver::best_answer(const Draw& draw) {
    if (!best_) {
        best_.reset(new BestAnswerSearch);
    }
    return best_->run(draw);
}

Answer best_answer(const Draw& draw) {
    return Solver().best_answer(draw);
}

}  // namespace numerix::previous
