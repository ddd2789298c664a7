// Every distinct solution, each generated once in its normal form.
//
// A normal form is a value of the draw (a leaf), or a chain: a sum (a multiset of added and
// subtracted terms, each a leaf or a product) or a product (a multiset of multiplied and divided
// factors, each a leaf or a sum), of at least two terms. It uses a multiset of the draw's values,
// a "part". A chain's terms use parts that add up to the chain's part, and it is enumerated once
// by taking its terms in one fixed order: by the rank of their part (smaller parts first), then
// added before subtracted, then by the term's own place among the forms of its part.
//
// The forms of every part of up to four values are listed outright. Those of larger parts are
// never listed: a solution there is enumerated with its value fixed, so that the last term is
// looked up by the value it must have (and, when its part is too large to be listed, enumerated
// in turn with that value fixed).

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <numeric>
#include <optional>
#include <span>
#include <vector>

#include "chain_order.h"
#include "function_ref.h"
#include "solver.h"

namespace numerix::previous {
namespace {

using Value = std::int64_t;
using FormIndex = std::uint32_t;
constexpr int largest_listed_part = 4;

enum class FormKind : std::uint8_t { leaf, sum, product };

struct Term {
    FormIndex form;
    bool inverted;
};

struct Form {
    Value value;
    FormKind kind;
    std::uint32_t first_term;
    std::uint8_t term_count;
};

// A term of a chain being enumerated: a listed form, or a chain of a part too large to be listed
// that is itself being enumerated one level down.
struct ChainView;
struct TermRef {
    Value value;
    bool inverted;
    FormIndex form;
    const ChainView* nested;
};

struct ChainView {
    ChainKind kind;
    Value value;
    std::span<const TermRef> terms;
};

using Emit = FunctionRef<void(const ChainView&)>;

// Forms of one class of a part (the terms a chain of the other kind may take), by value.
struct ValueEntry {
    Value value;
    FormIndex form;
    auto operator<=>(const ValueEntry&) const = default;
};

struct Part {
    std::uint32_t counts = 0;  // see SolutionSearch::packed_counts
    int size = 0;
    int rank = 0;
    bool listed = false;
    // Its forms, in this order: products, the leaf, sums. So the terms of a sum (the leaf and
    // the products) and the terms of a product (the leaf and the sums) are each one range.
    FormIndex product_begin = 0;
    FormIndex leaf_begin = 0;
    FormIndex sum_begin = 0;
    FormIndex end = 0;
    std::vector<ValueEntry> sum_terms_by_value;
    std::vector<ValueEntry> product_terms_by_value;
    std::vector<int> subparts;  // non-empty parts it contains, by rank
};

}  // namespace

class SolutionSearch {
  public:
    // Calls `listed` or `chain` with every solution of the draw; a solution that is a single
    // value comes as a listed leaf.
    void for_each_solution(const Draw& draw, FunctionRef<void(FormIndex)> listed, Emit chain) {
        assert(!draw.values.empty() && draw.values.size() <= max_draw_values);
        assert(std::all_of(draw.values.begin(), draw.values.end(),
                           [](int v) { return v >= 1 && v <= highest_draw_value; }));
        target_ = draw.target;
        if (target_ <= 0) {
            return;
        }
        sorted_.assign(draw.values.begin(), draw.values.end());
        std::sort(sorted_.begin(), sorted_.end());
        distinct_.clear();
        counts_.clear();
        for (int v : sorted_) {
            if (distinct_.empty() || distinct_.back() != v) {
                distinct_.push_back(v);
                counts_.push_back(0);
            }
            ++counts_.back();
        }
        make_parts();
        list_forms();
        for (int id : by_rank_) {
            const Part& part = parts_[static_cast<std::size_t>(id)];
            if (part.listed) {
                for (FormIndex f = part.product_begin; f < part.end; ++f) {
                    if (forms_[f].value == target_) {
                        listed(f);
                    }
                }
            } else {
                enumerate(ChainKind::sum, id, target_, chain);
                enumerate(ChainKind::product, id, target_, chain);
            }
        }
    }

    Value append_steps(FormIndex f, Steps& steps) const {
        const Form& form = forms_[f];
        if (form.kind == FormKind::leaf) {
            return form.value;
        }
        std::array<ChainTerm, max_chain_terms> terms{};
        for (std::size_t i = 0; i < form.term_count; ++i) {
            const Term& term = terms_[form.first_term + i];
            terms[i] = {append_steps(term.form, steps), term.inverted};
        }
        return append_chain_steps(form.kind == FormKind::sum ? ChainKind::sum : ChainKind::product,
                                  std::span(terms).first(form.term_count), steps);
    }

    Value append_steps(const ChainView& chain, Steps& steps) const {
        std::array<ChainTerm, max_chain_terms> terms{};
        for (std::size_t i = 0; i < chain.terms.size(); ++i) {
            const TermRef& term = chain.terms[i];
            terms[i] = {
                term.nested ? append_steps(*term.nested, steps) : append_steps(term.form, steps),
                term.inverted};
        }
        return append_chain_steps(chain.kind, std::span(terms).first(chain.terms.size()), steps);
    }

  private:
    // A part is numbered in mixed radix: digit i counts the copies of the i-th distinct value.
    void make_parts() {
        int part_count = 1;
        for (int c : counts_) {
            part_count *= c + 1;
        }
        if (parts_.size() < static_cast<std::size_t>(part_count)) {
            parts_.resize(static_cast<std::size_t>(part_count));
        }
        for (int id = 0; id < part_count; ++id) {
            Part& part = parts_[static_cast<std::size_t>(id)];
            part.counts = packed_counts(id);
            part.size = digit_sum(id);
            part.listed = false;
            part.subparts.clear();
        }
        by_rank_.clear();
        forms_.clear();
        terms_.clear();
        for (int id = 1; id < part_count; ++id) {
            by_rank_.push_back(id);
        }
        std::stable_sort(by_rank_.begin(), by_rank_.end(), [&](int a, int b) {
            return parts_[static_cast<std::size_t>(a)].size <
                   parts_[static_cast<std::size_t>(b)].size;
        });
        for (std::size_t r = 0; r < by_rank_.size(); ++r) {
            parts_[static_cast<std::size_t>(by_rank_[r])].rank = static_cast<int>(r);
        }
        for (int id = 1; id < part_count; ++id) {
            Part& part = parts_[static_cast<std::size_t>(id)];
            for (int sub : by_rank_) {
                if (contains(part.counts, parts_[static_cast<std::size_t>(sub)].counts)) {
                    part.subparts.push_back(sub);
                }
            }
        }
    }

    // The copies of each distinct value in a part, four bits each, so that containment is one
    // subtraction: a guard bit above every field stays set exactly where sub's count fits.
    static constexpr std::uint32_t count_guards = 0x88888888U;

    std::uint32_t packed_counts(int id) const {
        std::uint32_t packed = 0;
        for (std::size_t i = 0; i < counts_.size(); ++i) {
            packed |= static_cast<std::uint32_t>(id % (counts_[i] + 1)) << (4 * i);
            id /= counts_[i] + 1;
        }
        return packed;
    }

    static bool contains(std::uint32_t whole, std::uint32_t sub) {
        return (((whole | count_guards) - sub) & count_guards) == count_guards;
    }

    int digit_sum(int id) const {
        int sum = 0;
        for (int c : counts_) {
            sum += id % (c + 1);
            id /= c + 1;
        }
        return sum;
    }

    int leaf_value(int id) const {
        for (std::size_t i = 0; i < counts_.size(); ++i) {
            if (id % (counts_[i] + 1) != 0) {
                return distinct_[i];
            }
            id /= counts_[i] + 1;
        }
        return 0;
    }

    void list_forms() {
        for (int id : by_rank_) {
            Part& part = parts_[static_cast<std::size_t>(id)];
            if (part.size > largest_listed_part) {
                break;
            }
            part.product_begin = static_cast<FormIndex>(forms_.size());
            const auto store = [&](const ChainView& chain) { store_form(chain); };
            if (part.size > 1) {
                enumerate(ChainKind::product, id, std::nullopt, store);
            }
            part.leaf_begin = static_cast<FormIndex>(forms_.size());
            if (part.size == 1) {
                forms_.push_back({leaf_value(id), FormKind::leaf, 0, 0});
            }
            part.sum_begin = static_cast<FormIndex>(forms_.size());
            if (part.size > 1) {
                enumerate(ChainKind::sum, id, std::nullopt, store);
            }
            part.end = static_cast<FormIndex>(forms_.size());
            sort_by_value(part.product_begin, part.sum_begin, part.sum_terms_by_value);
            sort_by_value(part.leaf_begin, part.end, part.product_terms_by_value);
            part.listed = true;
        }
    }

    void sort_by_value(FormIndex begin, FormIndex end, std::vector<ValueEntry>& entries) const {
        entries.clear();
        for (FormIndex f = begin; f < end; ++f) {
            entries.push_back({forms_[f].value, f});
        }
        std::sort(entries.begin(), entries.end());
    }

    void store_form(const ChainView& chain) {
        forms_.push_back({chain.value,
                          chain.kind == ChainKind::sum ? FormKind::sum : FormKind::product,
                          static_cast<std::uint32_t>(terms_.size()),
                          static_cast<std::uint8_t>(chain.terms.size())});
        for (const TermRef& term : chain.terms) {
            terms_.push_back({term.form, term.inverted});
        }
    }

    // The terms a chain of `kind` may take from `part`: a sum takes the leaf and products, a
    // product the leaf and sums.
    FormIndex terms_begin(const Part& part, ChainKind kind) const {
        return kind == ChainKind::sum ? part.product_begin : part.leaf_begin;
    }
    FormIndex terms_end(const Part& part, ChainKind kind) const {
        return kind == ChainKind::sum ? part.sum_begin : part.end;
    }

    // The chain being enumerated: its terms so far and their combined value.
    struct Builder {
        ChainKind kind;
        std::optional<Value> fixed;  // the value the chain must have, if any
        Emit emit;
        std::array<TermRef, max_chain_terms> terms{};
        std::size_t count = 0;
        Value total = 0;        // a sum's signed total
        Value numerator = 1;    // a product's multiplied factors
        Value denominator = 1;  // and its divided ones
    };

    // The order in which terms are taken; a chain's terms never decrease in it.
    struct TermKey {
        int rank;
        bool inverted;
        FormIndex form;
    };

    void enumerate(ChainKind kind, int id, std::optional<Value> fixed, Emit emit) {
        Builder builder{kind, fixed, emit};
        extend(builder, id, std::nullopt);
    }

    void extend(Builder& b, int rest, std::optional<TermKey> last) {
        const Part& rest_part = parts_[static_cast<std::size_t>(rest)];
        for (int block : rest_part.subparts) {
            const Part& part = parts_[static_cast<std::size_t>(block)];
            if (last && part.rank < last->rank) {
                continue;
            }
            const int remaining = rest - block;
            const bool closing = remaining == 0;
            if (closing ? b.count == 0
                        : parts_[static_cast<std::size_t>(remaining)].size < part.size) {
                continue;  // a chain has two terms or more; later terms come from larger parts
            }
            const bool same_part = last && part.rank == last->rank;
            for (bool inverted : {false, true}) {
                if (same_part && inverted < last->inverted) {
                    continue;
                }
                const FormIndex from = same_part && inverted == last->inverted ? last->form : 0;
                if (closing && b.fixed) {
                    close_fixed(b, block, inverted, from);
                    continue;
                }
                assert(closing || part.listed);  // earlier terms come from small parts
                const FormIndex begin = std::max(from, terms_begin(part, b.kind));
                for (FormIndex f = begin; f < terms_end(part, b.kind); ++f) {
                    const Value value = forms_[f].value;
                    if (b.kind == ChainKind::product && value == 1) {
                        continue;  // x 1 and / 1 add nothing
                    }
                    push(b, value, inverted, f, nullptr);
                    if (closing) {
                        close(b);
                    } else {
                        extend(b, remaining, TermKey{part.rank, inverted, f});
                    }
                    pop(b);
                }
            }
        }
    }

    // The last term, when the chain's value is fixed: the value it needs, then the forms that
    // have it.
    void close_fixed(Builder& b, int block, bool inverted, FormIndex from) {
        const std::optional<Value> needed = needed_value(b, inverted);
        if (!needed) {
            return;
        }
        const Part& part = parts_[static_cast<std::size_t>(block)];
        if (!part.listed) {
            const Value value = *needed;
            const auto nest = [&](const ChainView& inner) {
                push(b, value, inverted, 0, &inner);
                close(b);
                pop(b);
            };
            enumerate(b.kind == ChainKind::sum ? ChainKind::product : ChainKind::sum, block, value,
                      nest);
            return;
        }
        const std::vector<ValueEntry>& index =
            b.kind == ChainKind::sum ? part.sum_terms_by_value : part.product_terms_by_value;
        for (auto it = std::lower_bound(index.begin(), index.end(), ValueEntry{*needed, from});
             it != index.end() && it->value == *needed; ++it) {
            push(b, it->value, inverted, it->form, nullptr);
            close(b);
            pop(b);
        }
    }

    std::optional<Value> needed_value(const Builder& b, bool inverted) const {
        const Value v = *b.fixed;
        if (b.kind == ChainKind::sum) {
            const Value needed = inverted ? b.total - v : v - b.total;
            return needed > 0 ? std::optional(needed) : std::nullopt;
        }
        // numerator * w / denominator = v, or numerator / (denominator * w) = v. When v times
        // the denominator is too large for 64 bits, it is larger than any numerator, and w
        // comes by way of their common factor.
        Value w = 0;
        Value scaled = 0;
        if (__builtin_mul_overflow(v, b.denominator, &scaled)) {
            if (inverted) {
                return std::nullopt;
            }
            const Value common = std::gcd(v, b.numerator);
            const Value rest = b.numerator / common;
            if (b.denominator % rest != 0 ||
                __builtin_mul_overflow(v / common, b.denominator / rest, &w)) {
                return std::nullopt;
            }
        } else {
            const Value top = inverted ? b.numerator : scaled;
            const Value bottom = inverted ? scaled : b.numerator;
            if (top % bottom != 0) {
                return std::nullopt;
            }
            w = top / bottom;
        }
        return w >= 2 ? std::optional(w) : std::nullopt;
    }

    // Fills the next term in place: building a TermRef elsewhere and copying it in costs more
    // than the rest of this innermost loop.
    void push(Builder& b, Value value, bool inverted, FormIndex form, const ChainView* nested) {
        TermRef& term = b.terms[b.count++];
        term.value = value;
        term.inverted = inverted;
        term.form = form;
        term.nested = nested;
        if (b.kind == ChainKind::sum) {
            b.total += inverted ? -value : value;
        } else if (inverted) {
            b.denominator *= value;
        } else {
            b.numerator *= value;
        }
    }

    void pop(Builder& b) {
        const TermRef& term = b.terms[--b.count];
        if (b.kind == ChainKind::sum) {
            b.total -= term.inverted ? -term.value : term.value;
        } else if (term.inverted) {
            b.denominator /= term.value;
        } else {
            b.numerator /= term.value;
        }
    }

    // A complete chain: kept when its value is a positive whole number and some order of steps
    // works it out.
    void close(const Builder& b) {
        Value value = 0;
        if (b.kind == ChainKind::sum) {
            value = b.total;
        } else if (b.numerator % b.denominator == 0) {
            value = b.numerator / b.denominator;
        }
        if (value <= 0) {
            return;
        }
        std::array<ChainTerm, max_chain_terms> terms{};
        for (std::size_t i = 0; i < b.count; ++i) {
            terms[i] = {b.terms[i].value, b.terms[i].inverted};
        }
        if (!chain_is_workable(b.kind, std::span(terms).first(b.count))) {
            return;
        }
        b.emit(ChainView{b.kind, value, std::span(b.terms).first(b.count)});
    }

    Value target_ = 0;
    std::vector<int> sorted_;
    std::vector<int> distinct_;
    std::vector<int> counts_;
    std::vector<Part> parts_;
    std::vector<int> by_rank_;
    std::vector<Form> forms_;
    std::vector<Term> terms_;
};

void SearchDeleter::operator()(SolutionSearch* search) const {
    delete search;
}

Solver::Solver() = default;
Solver::~Solver() = default;

std::vector<Steps> Solver::all_solutions(const Draw& draw) {
    if (!solutions_) {
        solutions_.reset(new SolutionSearch);
    }
    std::vector<Steps> solutions;
    const auto add = [&](const auto& form) {
        Steps steps;
        solutions_->append_steps(form, steps);
        solutions.push_back(std::move(steps));
    };
    solutions_->for_each_solution(
        draw, [&](FormIndex f) { add(f); }, [&](const ChainView& chain) { add(chain); });
    return solutions;
}

std::int64_t Solver::count_solutions(const Draw& draw) {
    if (!solutions_) {
        solutions_.reset(new SolutionSearch);
    }
    std::int64_t count = 0;
    solutions_->for_each_solution(
        draw, [&](FormIndex) { ++count; }, [&](const ChainView&) { ++count; });
    return count;
}

std::vector<Steps> all_solutions(const Draw& draw) {
    return Solver().all_solutions(draw);
}

std::int64_t count_solutions(const Draw& draw) {
    return Solver().count_solutions(draw);
}

}  // namespace numerix::previous
