// The cache's sets of results: every result of all the values of a group, each once and sorted,
// whatever order the groups are asked for in.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <set>
#include <vector>

#include "solver/reach_cache.h"
#include "solver/solver.h"

namespace numerix {
namespace {

// Every result of a calculation that uses each of `values` once, by the rules: each step a
// positive whole number no larger than the limit, not one of its operands, divisions exact.
std::set<std::uint64_t> every_result(const std::vector<std::uint64_t>& values) {
    const unsigned whole = (1U << values.size()) - 1;
    std::vector<std::set<std::int64_t>> of(whole + 1);
    for (unsigned mask = 1; mask <= whole; ++mask) {
        if ((mask & (mask - 1)) == 0) {
            of[mask].insert(static_cast<std::int64_t>(
                values[static_cast<std::size_t>(std::countr_zero(mask))]));
        }
        for (unsigned a = (mask - 1) & mask; a != 0; a = (a - 1) & mask) {
            for (std::int64_t x : of[a]) {
                for (std::int64_t y : of[mask ^ a]) {
                    for (std::int64_t r : {x + y, x - y, x * y, y != 0 && x % y == 0 ? x / y : 0}) {
                        if (r > 0 && r <= largest_step_result && r != x && r != y) {
                            of[mask].insert(r);
                        }
                    }
                }
            }
        }
    }
    return {of[whole].begin(), of[whole].end()};
}

TEST(ReachCache, sets_are_every_result_of_the_group_whatever_order_they_are_asked_in) {
    const std::vector<std::vector<std::uint64_t>> groups = {
        {25, 50, 75, 100}, {2, 3, 5}, {1, 1, 1, 1}, {7, 7}, {3, 5}, {10}, {2, 3, 5, 100},
    };
    for (bool largest_first : {true, false}) {
        ReachCache cache;
        std::vector<std::vector<std::uint64_t>> order = groups;
        std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
            return largest_first ? a.size() > b.size() : a.size() < b.size();
        });
        for (const std::vector<std::uint64_t>& group : order) {
            const auto set = cache.reached(group).values();
            EXPECT_EQ(std::set<std::uint64_t>(set.begin(), set.end()), every_result(group))
                << group.size() << " values from " << group[0]
                << (largest_first ? ", largest first" : "");
            EXPECT_TRUE(std::is_sorted(set.begin(), set.end()));
            EXPECT_EQ(std::adjacent_find(set.begin(), set.end()), set.end());
        }
    }
}

}  // namespace
}  // namespace numerix
