#pragma once
// The results that one to four values give when every one of them is used, kept from one draw to
// the next. A whole game has only 2,421 groups of two to four values (about 210,000 results in
// all), so a batch of draws soon finds every set it needs already made; a single draw makes
// some fifty, and making them is most of the time it takes.

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace numerix {

// The results of a group of values, sorted and each once, with a signature that answers most
// look-ups of a value that is not there without searching: a bit for each of a few hundred
// classes of values, set when some result falls in the class.
class ResultSet {
  public:
    explicit ResultSet(std::vector<std::uint32_t> sorted);

    std::span<const std::uint32_t> values() const { return values_; }
    std::size_t size() const { return values_.size(); }

    bool contains(std::uint64_t v) const {
        if (v > values_.back() || v < values_.front()) {
            return false;
        }
        const std::uint32_t c = class_of(static_cast<std::uint32_t>(v));
        if ((signature_[c / 64] >> (c % 64) & 1U) == 0) {
            return false;
        }
        return std::binary_search(values_.begin(), values_.end(), static_cast<std::uint32_t>(v));
    }

  private:
    static constexpr int class_bits = 9;
    static std::uint32_t class_of(std::uint32_t v) {
        return (v * 0x9E3779B1U) >> (32 - class_bits);
    }

    std::vector<std::uint32_t> values_;
    std::array<std::uint64_t, (1U << class_bits) / 64> signature_{};
};

class ReachCache {
  public:
    static constexpr int largest_group = 4;

    // The results of `values` (sorted, one to four values from 1 to largest_step_result). They
    // stay where they are until the next call of `begin_puzzle`. No result is over the limit on
    // a step.
    const ResultSet& reached(std::span<const std::uint64_t> values);
    // The same when it is made already, else nothing.
    const ResultSet* find(std::span<const std::uint64_t> values) const;

    // Lets the cache drop what it keeps when it has grown too large, which only draws of values
    // outside the game's can make it.
    void begin_puzzle();

  private:
    std::vector<std::uint32_t> make(std::span<const std::uint64_t> values);
    void index(std::uint32_t key, std::uint32_t set);

    // Open addressing: a key of 0 marks a free slot (every key holds its number of values).
    std::vector<std::uint32_t> slot_keys_;
    std::vector<std::uint32_t> slot_sets_;
    std::deque<ResultSet> sets_;
    // The sets of this draw's groups with a value over 127, which the keys cannot tell apart.
    std::deque<ResultSet> unkept_;
    std::vector<std::uint32_t> set_keys_;
    std::size_t kept_results_ = 0;
    // The results being made, a bit each, and a bit for each word of them that has one: they
    // come out sorted and once each in a walk over the words that hold some, and are left clear.
    std::vector<std::uint64_t> made_;
    std::vector<std::uint64_t> made_words_;
    std::vector<std::uint32_t> found_;
};

}  // namespace numerix
