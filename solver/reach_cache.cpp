/*
 * Works out which results a small group of values can give and remembers them by a packed key. A
 * look-up that misses splits the group in two, gets each side's results the same way, combines
 * them pair by pair under the step rules, and files the new set in a hash table. Groups must come
 * in sorted, since the key depends on the order; the splits keep that order. Sets are dropped only
 * between draws, so references to them hold during one.
 */
#include "reach_cache.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <utility>

#include "step_rules.h"

namespace numerix {

namespace {

// Far more than a game needs, and little memory.
constexpr std::size_t most_kept_results = std::size_t{1} << 22;
constexpr std::size_t first_slot_count = 256;  // for a single draw's fifty-odd sets

// Seven bits a value and the number of values: one key for each group of values below 128.
constexpr std::uint64_t largest_keyed_value = 127;

bool is_keyed(std::span<const std::uint64_t> values) {
    return std::all_of(values.begin(), values.end(),
                       [](std::uint64_t v) { return v <= largest_keyed_value; });
}

// The count goes in above the values: {2, 3} gives 2 << 14 | 2 << 7 | 3 = 33027. Four values need
// 31 bits, so the key fits, and the count keeps it from being 0, the mark of a free slot.
std::uint32_t key_of(std::span<const std::uint64_t> values) {
    std::uint32_t key = static_cast<std::uint32_t>(values.size());
    for (std::uint64_t v : values) {
        key = key << 7 | static_cast<std::uint32_t>(v);
    }
    return key;
}

// The mask works as a remainder only because slot_count is a power of two.
std::size_t first_slot(std::uint32_t key, std::size_t slot_count) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 40) & (slot_count - 1);
}

}  // namespace

// The set must not be empty, because contains() reads its first and last value unchecked.
ResultSet::ResultSet(std::vector<std::uint32_t> sorted) : values_(std::move(sorted)) {
    assert(!values_.empty());
    for (std::uint32_t v : values_) {
        const std::uint32_t c = class_of(v);
        signature_[c / 64] |= std::uint64_t{1} << (c % 64);
    }
}

void ReachCache::begin_puzzle() {
    unkept_.clear();
    // Slots hold places in sets_, so all four containers must be emptied together. The limit is
    // tested here and not while sets are added, as sets handed out during a draw must stay.
    if (kept_results_ > most_kept_results) {
        slot_keys_.clear();
        slot_sets_.clear();
        sets_.clear();
        set_keys_.clear();
        kept_results_ = 0;
    }
}

const ResultSet* ReachCache::find(std::span<const std::uint64_t> values) const {
    assert(!values.empty() && values.size() <= largest_group);
    if (!is_keyed(values)) {
        return nullptr;
    }
    const std::uint32_t key = key_of(values);
    if (!slot_keys_.empty()) {
        // Probing stops at the key or at a free slot; index() keeps at least half the slots free,
        // so there is one to stop at.
        for (std::size_t slot = first_slot(key, slot_keys_.size()); slot_keys_[slot] != 0;
             slot = (slot + 1) & (slot_keys_.size() - 1)) {
            if (slot_keys_[slot] == key) {
                return &sets_[slot_sets_[slot]];
            }
        }
    }
    return nullptr;
}

const ResultSet& ReachCache::reached(std::span<const std::uint64_t> values) {
    if (const ResultSet* set = find(values)) {
        return *set;
    }
    std::vector<std::uint32_t> results = make(values);
    if (!is_keyed(values)) {
        // A group no key tells apart, as a board in play has: kept for this draw alone.
        return unkept_.emplace_back(std::move(results));
    }
    const std::uint32_t key = key_of(values);
    kept_results_ += results.size();
    // The set and its key go in before index(), which sizes the table by sets_.size().
    sets_.emplace_back(std::move(results));
    set_keys_.push_back(key);
    index(key, static_cast<std::uint32_t>(sets_.size() - 1));
    return sets_.back();
}

std::vector<std::uint32_t> ReachCache::make(std::span<const std::uint64_t> values) {
    // Every split into two groups, the first holding the first value; each side's results from
    // the cache, or the value itself. All are fetched before any result is marked: fetching may
    // make a smaller set, with the same marks. The cache's sets stay where they are as it grows.
    constexpr std::size_t most_splits = (std::size_t{1} << (largest_group - 1)) - 1;
    std::array<std::array<std::span<const std::uint32_t>, 2>, most_splits> splits{};
    std::array<std::array<std::uint32_t, 2>, most_splits> singles{};
    const unsigned whole = (1U << values.size()) - 1;
    std::size_t split_count = 0;
    // Odd masks keep the first value in the first group, so each split comes once: for three
    // values the masks are 1, 3 and 5.
    for (unsigned first = 1; first < whole; first += 2, ++split_count) {
        std::array<std::uint64_t, largest_group> sides[2];
        std::size_t sizes[2] = {0, 0};
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::size_t side = first >> i & 1U;
            sides[side][sizes[side]++] = values[i];
        }
        for (std::size_t side : {std::size_t{0}, std::size_t{1}}) {
            if (sizes[side] == 1) {
                // A lone value is stored outside the loop body because the span to it is read
                // after `sides` is gone.
                singles[split_count][side] = static_cast<std::uint32_t>(sides[side][0]);
                splits[split_count][side] = std::span(singles[split_count]).subspan(side, 1);
            } else {
                splits[split_count][side] =
                    reached(std::span(sides[side]).first(sizes[side])).values();
            }
        }
    }
    if (made_.empty()) {
        made_.assign(step_rules::largest_result / 64 + 1, 0);
        made_words_.assign(made_.size() / 64 + 1, 0);
    }
    // For 5000, bit 8 of word 78 is set in made_, and bit 14 of word 1 in made_words_ says that
    // word 78 holds something.
    const auto mark = [&](std::uint64_t r) {
        made_[r / 64] |= std::uint64_t{1} << (r % 64);
        made_words_[r / 4096] |= std::uint64_t{1} << (r / 64 % 64);
    };
    // One value has no split, so without this its set would be empty.
    if (values.size() == 1) {
        mark(values[0]);  // a value alone gives itself
    }
    for (std::size_t split = 0; split < split_count; ++split) {
        for (std::uint32_t x : splits[split][1]) {
            for (std::uint32_t y : splits[split][0]) {
                step_rules::for_each_result(x, y, mark);
            }
        }
    }
    found_.clear();
    for (std::size_t w = 0; w < made_words_.size(); ++w) {
        // Taking each word leaves zero behind, so both bitmaps are clear for the next call. Bits
        // come out lowest first, which gives the sorted order that contains() searches by.
        for (std::uint64_t words = std::exchange(made_words_[w], 0); words != 0;
             words &= words - 1) {
            const std::size_t word = w * 64 + static_cast<std::size_t>(std::countr_zero(words));
            for (std::uint64_t bits = std::exchange(made_[word], 0); bits != 0; bits &= bits - 1) {
                found_.push_back(static_cast<std::uint32_t>(
                    word * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
            }
        }
    }
    return {found_.begin(), found_.end()};
}

void ReachCache::index(std::uint32_t key, std::uint32_t set) {
    // The 129th set makes 258 exceed 256 slots, so the table doubles to 512 and the earlier sets
    // are placed again from their kept keys. Those inner calls find room enough and do not grow it
    // further.
    if (2 * sets_.size() > slot_keys_.size()) {
        const std::size_t slot_count = std::max(first_slot_count, 2 * slot_keys_.size());
        slot_keys_.assign(slot_count, 0);
        slot_sets_.assign(slot_count, 0);
        for (std::uint32_t earlier = 0; earlier < set; ++earlier) {
            index(set_keys_[earlier], earlier);
        }
    }
    std::size_t slot = first_slot(key, slot_keys_.size());
    while (slot_keys_[slot] != 0) {
        slot = (slot + 1) & (slot_keys_.size() - 1);
    }
    slot_keys_[slot] = key;
    slot_sets_[slot] = set;
}

}  // namespace numerix
