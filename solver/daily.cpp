#include "daily.h"

#include "deal.h"

namespace numerix {

namespace {

constexpr int daily_large_cards = 2;
// Over 100, so that no draw of the day is won by a value alone.
constexpr int daily_lowest_target = 101;

}  // namespace

std::uint64_t daily_seed(std::chrono::year_month_day date) {
    return static_cast<std::uint64_t>(static_cast<int>(date.year())) * 10000 +
           static_cast<unsigned>(date.month()) * 100 + static_cast<unsigned>(date.day());
}

Puzzle daily_puzzle(std::chrono::year_month_day date, Solver& solver) {
    Dealer dealer{SplitMix64{daily_seed(date)}, daily_lowest_target};
    return deal_puzzle(dealer, solver, {.large = daily_large_cards, .solvable = true});
}

}  // namespace numerix
