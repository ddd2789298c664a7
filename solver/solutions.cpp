// Every distinct solution, each generated once in its normal form.
//
// A normal form is a value of the draw (a leaf), or a chain: a sum (a multiset of added and
// subtracted terms, each a leaf or a product) or a product (a multiset of multiplied and divided
// factors, each a leaf or a sum), of at least two terms. It uses a multiset of the draw's values,
// a "part". A chain's terms use parts that add up to the chain's part, and it is enumerated once
// by taking its terms in one fixed order: by the rank of their part (smaller parts first), then
// added before subtracted, then by the term's own place among the forms of its part.
//
// The forms of every part of up to four values are listed outright, and so are its partial
// chains: every way to end a chain over those values, whole or not, valid or not, with their
// combined value. Both come from one walk over the part's chains in the order of their terms: a
// first term, then each partial chain over the rest of the part that may follow it. Forms of
// larger parts are never listed: a solution there is enumerated with its value fixed, term by
// term only until the terms taken leave at most four values; the rest is looked up among the
// partial chains of those values by the value it must come to. A last term over five values is
// enumerated in turn with the value it must have. Partial chains are kept in the order their
// terms are taken in, with an index by combined value, so solutions come in that order still.
//
// What is listed for a part of up to four values depends on its values only, and is kept from
// one draw to the next: a game has only 2,421 such groups of values. The partial chains of four
// values are most of it and serve a single draw little, so they are listed only once a part
// comes up in a second draw; until then a chain over them goes on term by term, turned away
// early by the classes of their totals, which are always listed.

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "chain_order.h"
#include "function_ref.h"
#include "solver.h"

namespace numerix {
namespace {

using Value = std::int64_t;
using FormIndex = std::uint32_t;
constexpr int largest_listed_part = 4;
// What is kept for every part of up to four values of the game comes to some 60 MB and 1.3
// million partial chains; a batch of draws of other values starts afresh beyond twice that.
constexpr std::size_t most_kept_partial_chains = std::size_t{3} << 20;
// Classes of the totals of partial chains: enough that most totals sought fall in one that no
// partial chain has.
constexpr int total_class_bits = 12;
constexpr std::size_t total_class_count = std::size_t{1} << total_class_bits;
// A rank of a part of up to four values leaves its low places empty.
constexpr int empty_rank_places = 7 * (max_puzzle_values - largest_listed_part);

// Whether a step may give v.
bool is_step_result(Value v) {
    return v > 0 && v <= largest_step_result;
}

enum class FormKind : std::uint8_t { leaf, sum, product };

struct Fraction {
    std::int64_t numerator;
    std::int64_t denominator;
};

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

// The order in which terms are taken; a chain's terms never decrease in it.
struct TermKey {
    std::uint64_t rank;  // of the term's part, see SolutionSearch::rank_of
    bool inverted;
    FormIndex form;
    // clang-tidy 14 takes the defaulted comparison's zero for a null pointer.
    auto operator<=>(const TermKey&) const = default;  // NOLINT(modernize-use-nullptr)
};

// One way to end a chain over a part of up to four values: its terms in the order they are
// taken, and their combined value.
struct PartialChain {
    std::array<FormIndex, largest_listed_part> forms;
    std::uint32_t first_rank;  // the rank of the first term's part, less its empty low places
    std::uint8_t term_count;
    std::uint8_t inverted;  // a bit for each term
    std::int64_t total;     // see SolutionSearch::total_key
};

// Room for many small arrays that live as long as the listings: blocks that never move, handed
// out in order, so that listing a part allocates next to nothing.
template <typename T>
class Arena {
  public:
    std::span<T> allocate(std::size_t count) {
        if (blocks_.empty() || used_ + count > capacity_) {
            capacity_ = std::max(count, block_size);
            blocks_.push_back(std::make_unique_for_overwrite<T[]>(capacity_));
            used_ = 0;
        }
        const std::span<T> room(blocks_.back().get() + used_, count);
        used_ += count;
        return room;
    }

    void clear() {
        blocks_.clear();
        used_ = 0;
        capacity_ = 0;
    }

  private:
    static constexpr std::size_t block_size = (std::size_t{64} << 10) / sizeof(T);
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;
};

// Places 0 to n - 1 indexed by a key each, hashed into a power of two of buckets: the places of
// each bucket, bucket after bucket, each bucket in the order of places. A bucket may hold places
// of other keys besides.
class KeyIndex {
  public:
    template <typename KeyOf>
    void build(Arena<std::uint16_t>& arena, std::size_t count, KeyOf&& key_of) {
        assert(count <= std::numeric_limits<std::uint16_t>::max());
        const int bits = std::max(1, static_cast<int>(std::bit_width(count)));
        shift_ = static_cast<unsigned>(64 - bits);
        const std::size_t buckets = std::size_t{1} << bits;
        // Each bucket's end, then, filled from the back, its start.
        starts_ = arena.allocate(buckets + 1);
        std::fill(starts_.begin(), starts_.end(), 0);
        for (std::size_t place = 0; place < count; ++place) {
            ++starts_[bucket_of(key_of(place))];
        }
        std::partial_sum(starts_.begin(), starts_.end() - 1, starts_.begin());
        starts_[buckets] = static_cast<std::uint16_t>(count);
        places_ = arena.allocate(count);
        for (std::size_t place = count; place-- > 0;) {
            places_[--starts_[bucket_of(key_of(place))]] = static_cast<std::uint16_t>(place);
        }
    }

    // The places whose key may be `key`, in order.
    std::span<const std::uint16_t> places(std::int64_t key) const {
        const std::size_t bucket = bucket_of(key);
        return places_.subspan(starts_[bucket], starts_[bucket + 1] - starts_[bucket]);
    }

  private:
    std::size_t bucket_of(std::int64_t key) const {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ULL) >>
                                        shift_);
    }

    std::span<std::uint16_t> places_;
    std::span<std::uint16_t> starts_;
    unsigned shift_ = 63;
};

struct PartialChains {
    // A bit for each class of totals that some partial chain has: most totals sought are none,
    // and are turned away without a search. A class is taken from the total as a floating-point
    // number, which needs no fraction in lowest terms and is the same for equal fractions.
    std::array<std::uint64_t, total_class_count / 64> total_classes{};
    // Once listed: the chains in the order of their terms, and their places by total.
    std::span<const PartialChain> in_order;
    KeyIndex by_total;
};

// What is listed for a part of up to four values.
struct Listing {
    // Its forms, in this order: products, the leaf, sums. So the terms of a sum (the leaf and
    // the products) and the terms of a product (the leaf and the sums) are each one range.
    FormIndex product_begin = 0;
    FormIndex leaf_begin = 0;
    FormIndex sum_begin = 0;
    FormIndex end = 0;
    KeyIndex forms_by_value;                      // places from product_begin
    std::array<PartialChains, 2> partial_chains;  // of sums and of products, once listed
    bool chains_listed = false;
};

// A part of the draw.
struct Part {
    int size = 0;
    std::uint64_t rank = 0;
    const Listing* listing = nullptr;  // for a part of up to four values
    std::uint64_t subparts = 0;        // the non-empty parts it contains: bit i for by_rank_[i]
};

}  // namespace

class SolutionSearch {
  public:
    // Room for what a draw of six different values lists, so that a single draw does not move
    // its lists as they grow.
    SolutionSearch() {
        forms_.reserve(4096);
        terms_.reserve(16384);
    }

    // Calls `listed` or `chain` with every solution of the draw; a solution that is a single
    // value comes as a listed leaf.
    void for_each_solution(const Puzzle& puzzle, FunctionRef<void(FormIndex)> listed, Emit chain) {
        assert(!puzzle.values.empty() && puzzle.values.size() <= max_puzzle_values);
        assert(std::all_of(puzzle.values.begin(), puzzle.values.end(),
                           [](int v) { return v >= 1 && v <= highest_puzzle_value; }));
        target_ = puzzle.target;
        if (!is_step_result(target_)) {
            return;
        }
        sorted_.assign(puzzle.values.begin(), puzzle.values.end());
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
            if (part.listing) {
                const Listing& listing = *part.listing;
                for (std::uint16_t place : listing.forms_by_value.places(target_)) {
                    const FormIndex f = listing.product_begin + place;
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
            part.size = digit_sum(id);
            part.rank = rank_of(id);
            part.listing = nullptr;
        }
        by_rank_.clear();
        for (int id = 1; id < part_count; ++id) {
            by_rank_.push_back(id);
        }
        std::sort(by_rank_.begin(), by_rank_.end(), [&](int a, int b) {
            return parts_[static_cast<std::size_t>(a)].rank <
                   parts_[static_cast<std::size_t>(b)].rank;
        });
        std::array<std::uint64_t, 1U << max_puzzle_values> place_bits{};
        for (std::size_t r = 0; r < by_rank_.size(); ++r) {
            place_bits[static_cast<std::size_t>(by_rank_[r])] = std::uint64_t{1} << r;
        }
        // A part contains itself and what each part one value smaller contains.
        parts_[0].subparts = 0;
        for (int id = 1; id < part_count; ++id) {
            std::uint64_t subparts = place_bits[static_cast<std::size_t>(id)];
            int digit_place = 1;
            for (int c : counts_) {
                if (id / digit_place % (c + 1) != 0) {
                    subparts |= parts_[static_cast<std::size_t>(id - digit_place)].subparts;
                }
                digit_place *= c + 1;
            }
            parts_[static_cast<std::size_t>(id)].subparts = subparts;
        }
    }

    int digit_sum(int id) const {
        int sum = 0;
        for (int c : counts_) {
            sum += id % (c + 1);
            id /= c + 1;
        }
        return sum;
    }

    // The order of parts: by size, then by their values from the largest down. It is the order
    // of their numbers among parts of one size, and does not depend on the rest of the draw, so
    // that what is kept of a part serves every draw that has it. Also its key in the listings.
    std::uint64_t rank_of(int id) const {
        std::uint64_t rank = static_cast<std::uint64_t>(digit_sum(id));
        int values_left = max_puzzle_values;
        for (std::size_t i = counts_.size(); i-- > 0;) {
            int copies = id_digit(id, i);
            for (; copies > 0; --copies, --values_left) {
                rank = rank << 7 | static_cast<std::uint64_t>(distinct_[i]);
            }
        }
        return rank << (7 * values_left);
    }

    int id_digit(int id, std::size_t digit) const {
        for (std::size_t i = 0; i < digit; ++i) {
            id /= counts_[i] + 1;
        }
        return id % (counts_[digit] + 1);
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
        if (kept_partial_chains_ > most_kept_partial_chains) {
            listings_.clear();
            forms_.clear();
            terms_.clear();
            chain_arena_.clear();
            index_arena_.clear();
            kept_partial_chains_ = 0;
        }
        for (int id : by_rank_) {
            Part& part = parts_[static_cast<std::size_t>(id)];
            if (part.size > largest_listed_part) {
                break;
            }
            auto [kept, is_new] = listings_.try_emplace(part.rank);
            Listing& listing = kept->second;
            part.listing = &listing;
            // The partial chains of four values pay for themselves only over many draws: a
            // single draw ends its chains over them term by term instead.
            if (is_new) {
                list_forms(id, listing, part.size < largest_listed_part);
            } else if (!listing.chains_listed) {
                list_partial_chains(id, listing);
            }
        }
    }

    // The part's forms, by kind: products, the leaf, sums; the classes of the totals of its
    // partial chains; and with `with_chains` the partial chains themselves.
    void list_forms(int id, Listing& listing, bool with_chains) {
        const Part& part = parts_[static_cast<std::size_t>(id)];
        std::array<std::vector<PartialChain>, 2>& chains = building_;
        listing.product_begin = static_cast<FormIndex>(forms_.size());
        list_longer_chains(id, ChainKind::product, listing.partial_chains[1],
                           with_chains ? &chains[1] : nullptr);
        listing.leaf_begin = static_cast<FormIndex>(forms_.size());
        if (part.size == 1) {
            forms_.push_back({leaf_value(id), FormKind::leaf, 0, 0});
        }
        listing.sum_begin = static_cast<FormIndex>(forms_.size());
        list_longer_chains(id, ChainKind::sum, listing.partial_chains[0],
                           with_chains ? &chains[0] : nullptr);
        listing.end = static_cast<FormIndex>(forms_.size());
        listing.forms_by_value.build(
            index_arena_, listing.end - listing.product_begin,
            [&](std::size_t place) { return forms_[listing.product_begin + place].value; });
        for (ChainKind kind : {ChainKind::sum, ChainKind::product}) {
            const std::size_t k = kind == ChainKind::sum ? 0 : 1;
            for_each_first_term(part, kind, [&](bool inverted, FormIndex f) {
                add_class(listing.partial_chains[k],
                          joined_total(kind, inverted, forms_[f].value, no_total(kind)));
            });
            if (with_chains) {
                keep_chains(part, kind, chains[k], listing.partial_chains[k]);
            }
        }
        listing.chains_listed = with_chains;
    }

    // The chains of two terms or more over the part: the classes of their totals, those that
    // are valid as forms, and all of them as partial chains into `kept` if given.
    void list_longer_chains(int id, ChainKind kind, PartialChains& chains,
                            std::vector<PartialChain>* kept) {
        std::array<ChainTerm, max_chain_terms> terms{};
        if (kept) {
            kept->clear();
        }
        for_each_longer_chain(
            id, kind,
            [&](std::uint64_t rank, bool inverted, FormIndex f, const PartialChain& tail) {
                if (kept) {
                    kept->push_back(joined(kind, rank, inverted, f, tail));
                }
                const Value value = forms_[f].value;
                const Fraction total = joined_total(kind, inverted, value, tail.total);
                add_class(chains, total);
                const std::optional<Value> whole = whole_value(kind, inverted, value, tail.total);
                if (!whole || !is_step_result(*whole)) {
                    return;
                }
                terms[0] = {value, inverted};
                for (std::size_t t = 0; t < tail.term_count; ++t) {
                    terms[t + 1] = {forms_[tail.forms[t]].value, (tail.inverted >> t & 1U) != 0};
                }
                const std::size_t count = std::size_t{tail.term_count} + 1;
                if (!chain_is_workable(kind, std::span(terms).first(count))) {
                    return;
                }
                forms_.push_back(
                    {*whole, kind == ChainKind::sum ? FormKind::sum : FormKind::product,
                     static_cast<std::uint32_t>(terms_.size()), static_cast<std::uint8_t>(count)});
                terms_.push_back({f, inverted});
                for (std::size_t t = 0; t < tail.term_count; ++t) {
                    terms_.push_back({tail.forms[t], (tail.inverted >> t & 1U) != 0});
                }
            });
    }

    // The partial chains of a part whose forms are listed already, in the order of their
    // terms: the chains of two terms or more, then those of a single term.
    void list_partial_chains(int id, Listing& listing) {
        const Part& part = parts_[static_cast<std::size_t>(id)];
        for (ChainKind kind : {ChainKind::sum, ChainKind::product}) {
            std::vector<PartialChain>& chains = building_[0];
            chains.clear();
            for_each_longer_chain(
                id, kind,
                [&](std::uint64_t rank, bool inverted, FormIndex f, const PartialChain& tail) {
                    chains.push_back(joined(kind, rank, inverted, f, tail));
                });
            keep_chains(part, kind, chains, listing.partial_chains[kind == ChainKind::sum ? 0 : 1]);
        }
        listing.chains_listed = true;
    }

    // Ends the partial chains of two terms or more with those of a single term, the part's own
    // forms, and keeps them all, indexed by total.
    void keep_chains(const Part& part, ChainKind kind, std::vector<PartialChain>& chains,
                     PartialChains& into) {
        for_each_first_term(part, kind, [&](bool inverted, FormIndex f) {
            chains.push_back(joined(kind, part.rank, inverted, f, no_chain(kind)));
        });
        const std::span<PartialChain> kept = chain_arena_.allocate(chains.size());
        std::copy(chains.begin(), chains.end(), kept.begin());
        into.in_order = kept;
        into.by_total.build(index_arena_, chains.size(),
                            [&](std::size_t place) { return chains[place].total; });
        kept_partial_chains_ += chains.size();
    }

    // Calls `visit` with the chains of two terms or more over the part, in the order of their
    // terms: a first term (the rank of its part, its sign, its form), then each partial chain
    // over the rest that may follow it.
    template <typename Visit>
    void for_each_longer_chain(int id, ChainKind kind, Visit&& visit) const {
        const Part& part = parts_[static_cast<std::size_t>(id)];
        for (std::uint64_t blocks = part.subparts; blocks != 0; blocks &= blocks - 1) {
            const int block = by_rank_[static_cast<std::size_t>(std::countr_zero(blocks))];
            const int rest = id - block;
            const Part& first = parts_[static_cast<std::size_t>(block)];
            // Later terms come from parts at least as large.
            if (rest == 0 || parts_[static_cast<std::size_t>(rest)].size < first.size) {
                continue;
            }
            const std::span<const PartialChain> tails = partial_chains_of(rest, kind).in_order;
            for_each_first_term(first, kind, [&](bool inverted, FormIndex f) {
                const TermKey key{first.rank, inverted, f};
                for (auto tail = std::partition_point(
                         tails.begin(), tails.end(),
                         [&](const PartialChain& chain) { return first_key(chain) < key; });
                     tail != tails.end(); ++tail) {
                    visit(first.rank, inverted, f, *tail);
                }
            });
        }
    }

    // Calls `visit` with each sign and each form of the part a chain of `kind` may take as a
    // term, in the order of terms.
    template <typename Visit>
    void for_each_first_term(const Part& part, ChainKind kind, Visit&& visit) const {
        for (bool inverted : {false, true}) {
            for (FormIndex f = terms_begin(part, kind); f < terms_end(part, kind); ++f) {
                if (kind == ChainKind::product && forms_[f].value == 1) {
                    continue;  // x 1 and / 1 add nothing
                }
                visit(inverted, f);
            }
        }
    }

    static TermKey first_key(const PartialChain& chain) {
        return {std::uint64_t{chain.first_rank} << empty_rank_places, (chain.inverted & 1U) != 0,
                chain.forms[0]};
    }

    // The chain of no term, which a single term joins.
    static PartialChain no_chain(ChainKind kind) {
        return {{}, 0, 0, 0, kind == ChainKind::sum ? 0 : std::int64_t{1} << 32 | 1};
    }

    // The term `f` of a part of rank `rank` taken before the terms of `tail`.
    PartialChain joined(ChainKind kind, std::uint64_t rank, bool inverted, FormIndex f,
                        const PartialChain& tail) const {
        PartialChain chain{
            {f},
            static_cast<std::uint32_t>(rank >> empty_rank_places),
            static_cast<std::uint8_t>(tail.term_count + 1),
            static_cast<std::uint8_t>(unsigned{tail.inverted} << 1 | (inverted ? 1U : 0U)),
            0};
        std::copy_n(tail.forms.begin(), tail.term_count, chain.forms.begin() + 1);
        const Value value = forms_[f].value;
        if (kind == ChainKind::sum) {
            chain.total = tail.total + (inverted ? -value : value);
            return chain;
        }
        // A fraction in lowest terms stays so: only the factor's common part with the other
        // side cancels.
        Value numerator = tail.total >> 32;
        Value denominator = tail.total & 0xFFFFFFFF;
        Value& multiplied = inverted ? denominator : numerator;
        Value& other = inverted ? numerator : denominator;
        const Value common = other == 1 ? 1 : std::gcd(value, other);
        multiplied *= value / common;
        other /= common;
        chain.total = *total_key(kind, numerator, denominator);
        return chain;
    }

    // A partial chain's total, the fraction not brought to lowest terms.
    static Fraction joined_total(ChainKind kind, bool inverted, Value value,
                                 std::int64_t tail_total) {
        if (kind == ChainKind::sum) {
            return {tail_total + (inverted ? -value : value), 1};
        }
        const Value numerator = tail_total >> 32;
        const Value denominator = tail_total & 0xFFFFFFFF;
        return inverted ? Fraction{numerator, denominator * value}
                        : Fraction{numerator * value, denominator};
    }

    static std::int64_t no_total(ChainKind kind) { return no_chain(kind).total; }

    // The value of the term `value` joined to a partial chain of total `tail_total`, when it is
    // a whole number. A tail's fraction is in lowest terms, so with a factor the whole comes when
    // the factor takes the denominator, and with a divisor only when the denominator is 1 and
    // the divisor goes into the numerator: small numbers, quick to divide.
    static std::optional<Value> whole_value(ChainKind kind, bool inverted, Value value,
                                            std::int64_t tail_total) {
        if (kind == ChainKind::sum) {
            return tail_total + (inverted ? -value : value);
        }
        const auto numerator = static_cast<std::uint32_t>(tail_total >> 32);
        const auto denominator = static_cast<std::uint32_t>(tail_total & 0xFFFFFFFF);
        const auto factor = static_cast<std::uint32_t>(value);
        if (inverted) {
            if (denominator != 1 || numerator % factor != 0) {
                return std::nullopt;
            }
            return numerator / factor;
        }
        if (factor % denominator != 0) {
            return std::nullopt;
        }
        return Value{numerator} * (factor / denominator);
    }

    static void add_class(PartialChains& chains, const Fraction& total) {
        const double approximate =
            total.denominator == 1
                ? static_cast<double>(total.numerator)
                : static_cast<double>(total.numerator) / static_cast<double>(total.denominator);
        const unsigned c = total_class(approximate);
        chains.total_classes[c / 64] |= std::uint64_t{1} << (c % 64);
    }

    const PartialChains& partial_chains_of(int id, ChainKind kind) const {
        return parts_[static_cast<std::size_t>(id)]
            .listing->partial_chains[kind == ChainKind::sum ? 0 : 1];
    }

    // The terms a chain of `kind` may take from `part`: a sum takes the leaf and products, a
    // product the leaf and sums.
    FormIndex terms_begin(const Part& part, ChainKind kind) const {
        return kind == ChainKind::sum ? part.listing->product_begin : part.listing->leaf_begin;
    }
    FormIndex terms_end(const Part& part, ChainKind kind) const {
        return kind == ChainKind::sum ? part.listing->sum_begin : part.listing->end;
    }

    // The chain being enumerated: its terms so far and their combined value.
    struct Builder {
        ChainKind kind;
        Value fixed;  // the value the chain must have
        Emit emit;
        std::array<TermRef, max_chain_terms> terms{};
        std::size_t count = 0;
        Value total = 0;        // a sum's signed total
        Value numerator = 1;    // a product's multiplied factors
        Value denominator = 1;  // and its divided ones
    };

    void enumerate(ChainKind kind, int id, Value fixed, Emit emit) {
        Builder builder{kind, fixed, emit};
        extend(builder, id, std::nullopt);
    }

    void extend(Builder& b, int rest, std::optional<TermKey> last) {
        const Part& rest_part = parts_[static_cast<std::size_t>(rest)];
        // A part of four values met in a single draw has no partial chains listed: the chain
        // goes on term by term.
        if (last && rest_part.listing && rest_part.listing->chains_listed) {
            end_with_partial_chains(b, rest, *last);
            return;
        }
        for (std::uint64_t blocks = rest_part.subparts; blocks != 0; blocks &= blocks - 1) {
            const int block = by_rank_[static_cast<std::size_t>(std::countr_zero(blocks))];
            const Part& part = parts_[static_cast<std::size_t>(block)];
            if (last && part.rank < last->rank) {
                continue;
            }
            const int remaining = rest - block;
            const bool closing = remaining == 0;
            // A chain has two terms or more; later terms come from parts at least as large.
            if (closing ? b.count == 0
                        : parts_[static_cast<std::size_t>(remaining)].size < part.size) {
                continue;
            }
            const bool same_part = last && part.rank == last->rank;
            for (bool inverted : {false, true}) {
                if (same_part && inverted < last->inverted) {
                    continue;
                }
                const FormIndex from = same_part && inverted == last->inverted ? last->form : 0;
                if (closing) {
                    close_with_last_term(b, block, inverted, from);
                    continue;
                }
                assert(part.listing);  // earlier terms come from small parts
                // Over a listed rest, most terms leave a total that no partial chain gives.
                const Listing* rest_listing = parts_[static_cast<std::size_t>(remaining)].listing;
                const PartialChains* tails =
                    rest_listing ? &rest_listing->partial_chains[b.kind == ChainKind::sum ? 0 : 1]
                                 : nullptr;
                const FormIndex end = terms_end(part, b.kind);
                for (FormIndex f = std::max(from, terms_begin(part, b.kind)); f < end; ++f) {
                    const Value value = forms_[f].value;
                    if (b.kind == ChainKind::product && value == 1) {
                        continue;  // x 1 and / 1 add nothing
                    }
                    if (tails && !may_give(*tails, b, value, inverted)) {
                        continue;
                    }
                    push(b, value, inverted, f, nullptr);
                    extend(b, remaining, TermKey{part.rank, inverted, f});
                    pop(b);
                }
            }
        }
    }

    // The rest of the chain over the listed part `rest`: its partial chains that give the value
    // needed and whose terms do not come before `last`.
    // Whether, once the term `value` is taken, some of the partial chains may give the total
    // that the rest of the chain needs.
    static bool may_give(const PartialChains& chains, const Builder& b, Value value,
                         bool inverted) {
        const std::optional<double> approximate = approximate_needed_total(b, value, inverted);
        if (!approximate) {
            return true;
        }
        const unsigned c = total_class(*approximate);
        return (chains.total_classes[c / 64] >> (c % 64) & 1U) != 0;
    }

    void end_with_partial_chains(Builder& b, int rest, const TermKey& last) {
        const PartialChains& chains = partial_chains_of(rest, b.kind);
        const std::optional<std::int64_t> needed = needed_total(b);
        if (!needed) {
            return;
        }
        for (std::uint16_t place : chains.by_total.places(*needed)) {
            const PartialChain& chain = chains.in_order[place];
            if (chain.total != *needed || first_key(chain) < last) {
                continue;
            }
            for (std::size_t t = 0; t < chain.term_count; ++t) {
                const FormIndex form = chain.forms[t];
                push(b, forms_[form].value, (chain.inverted >> t & 1U) != 0, form, nullptr);
            }
            close(b);
            for (std::size_t t = 0; t < chain.term_count; ++t) {
                pop(b);
            }
        }
    }

    static unsigned total_class(double total) {
        return static_cast<unsigned>(
            (std::bit_cast<std::uint64_t>(total) * 0x9E3779B97F4A7C15ULL) >>
            (64 - total_class_bits));
    }

    // The total the rest of the chain needs once the term `value` is taken, as a floating-point
    // number, when its terms are exact in one.
    static std::optional<double> approximate_needed_total(const Builder& b, Value value,
                                                          bool inverted) {
        const Value v = b.fixed;
        if (b.kind == ChainKind::sum) {
            return static_cast<double>(v - b.total - (inverted ? -value : value));
        }
        constexpr Value exact_limit = Value{1} << 53;
        Value top = 0;
        Value bottom = 0;
        if (__builtin_mul_overflow(v, b.denominator, &top) ||
            __builtin_mul_overflow(top, inverted ? value : 1, &top) ||
            __builtin_mul_overflow(b.numerator, inverted ? 1 : value, &bottom) ||
            top > exact_limit || bottom > exact_limit) {
            return std::nullopt;
        }
        return static_cast<double>(top) / static_cast<double>(bottom);
    }

    // The combined value of terms as one number: a sum's signed total, or a product's
    // multiplied factors over its divided ones, a fraction in lowest terms, as numerator and
    // denominator side by side. Over up to four values both are below 2^31 (each factor is at
    // most the product of its values plus one each), so a total that is not is none of them.
    static std::optional<std::int64_t> total_key(ChainKind kind, Value numerator,
                                                 Value denominator) {
        if (kind == ChainKind::sum) {
            return numerator;
        }
        constexpr Value limit = Value{1} << 31;
        if (numerator >= limit || denominator >= limit) {
            return std::nullopt;
        }
        return numerator << 32 | denominator;
    }

    // What the rest of a chain of fixed value must come to: for a sum the value less the total
    // so far; for a product the value times the divided factors over the multiplied ones.
    std::optional<std::int64_t> needed_total(const Builder& b) const {
        const Value v = b.fixed;
        if (b.kind == ChainKind::sum) {
            return total_key(b.kind, v - b.total, 1);
        }
        const Value common = std::gcd(v, b.numerator);
        const Value rest_of_numerator = b.numerator / common;
        const Value other_common = std::gcd(b.denominator, rest_of_numerator);
        Value numerator = 0;
        if (__builtin_mul_overflow(v / common, b.denominator / other_common, &numerator)) {
            return std::nullopt;  // beyond any partial chain
        }
        return total_key(b.kind, numerator, rest_of_numerator / other_common);
    }

    // The last term of a chain of fixed value, over all the values left: the value it needs,
    // then the forms of the part that have it, from `from` on, or, over a part too large to be
    // listed, the chains of the other kind over it that have it.
    void close_with_last_term(Builder& b, int block, bool inverted, FormIndex from) {
        const std::optional<Value> needed = needed_value(b, inverted);
        if (!needed) {
            return;
        }
        const Value value = *needed;
        const Part& part = parts_[static_cast<std::size_t>(block)];
        if (part.listing) {
            const FormIndex begin = std::max(from, terms_begin(part, b.kind));
            for (std::uint16_t place : part.listing->forms_by_value.places(value)) {
                const FormIndex f = part.listing->product_begin + place;
                if (f >= begin && f < terms_end(part, b.kind) && forms_[f].value == value) {
                    push(b, value, inverted, f, nullptr);
                    close(b);
                    pop(b);
                }
            }
            return;
        }
        const auto nest = [&](const ChainView& inner) {
            push(b, value, inverted, 0, &inner);
            close(b);
            pop(b);
        };
        enumerate(b.kind == ChainKind::sum ? ChainKind::product : ChainKind::sum, block, value,
                  nest);
    }

    std::optional<Value> needed_value(const Builder& b, bool inverted) const {
        const Value v = b.fixed;
        if (b.kind == ChainKind::sum) {
            const Value needed = inverted ? b.total - v : v - b.total;
            return is_step_result(needed) ? std::optional(needed) : std::nullopt;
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
        return w >= 2 && is_step_result(w) ? std::optional(w) : std::nullopt;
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
        if (!is_step_result(value)) {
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
    // Kept from one draw to the next: the listings of parts by rank, and what they refer to.
    std::unordered_map<std::uint64_t, Listing> listings_;
    std::vector<Form> forms_;
    std::vector<Term> terms_;
    Arena<PartialChain> chain_arena_;
    Arena<std::uint16_t> index_arena_;
    std::size_t kept_partial_chains_ = 0;
    // The partial chains being listed, of sums and of products, in order.
    std::array<std::vector<PartialChain>, 2> building_;
};

void SearchDeleter::operator()(SolutionSearch* search) const {
    delete search;
}

Solver::Solver() = default;
Solver::~Solver() = default;

std::vector<Steps> Solver::all_solutions(const Puzzle& puzzle) {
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
        puzzle, [&](FormIndex f) { add(f); }, [&](const ChainView& chain) { add(chain); });
    return solutions;
}

std::int64_t Solver::count_solutions(const Puzzle& puzzle) {
    if (!solutions_) {
        solutions_.reset(new SolutionSearch);
    }
    std::int64_t count = 0;
    solutions_->for_each_solution(
        puzzle, [&](FormIndex) { ++count; }, [&](const ChainView&) { ++count; });
    return count;
}

std::vector<Steps> all_solutions(const Puzzle& puzzle) {
    return Solver().all_solutions(puzzle);
}

std::int64_t count_solutions(const Puzzle& puzzle) {
    return Solver().count_solutions(puzzle);
}

}  // namespace numerix
