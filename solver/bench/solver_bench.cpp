// Time per draw of the solver over a fixed sequence of dealt draws. Besides the mean per draw,
// each benchmark reports, from each draw's best time over the iterations, the median and the
// slowest draw, in microseconds.
//
// The solver keeps what it makes for groups of up to four values from one draw to the next, so
// it is timed three ways: kept across the sequence once it has met every draw (a long batch of
// draws, as numerix-solve reads a file), new for each pass over the sequence (a batch of this
// many draws), and new for each draw (as calcul.exe solves its one draw). Last, the time to deal
// the day's draw of a date, checked for an exact answer, as donne deals it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "solver/daily.h"
#include "solver/deal.h"
#include "solver/solver.h"

namespace {

using numerix::Puzzle;

constexpr int puzzle_count = 1000;
constexpr std::uint64_t seed = 20261224;

const std::vector<Puzzle>& puzzles() {
    static const std::vector<Puzzle> all = [] {
        numerix::Dealer dealer(seed);
        std::vector<Puzzle> dealt;
        for (int i = 0; i < puzzle_count; ++i) {
            dealt.push_back(dealer.deal());
        }
        return dealt;
    }();
    return all;
}

// `start_pass` runs untimed before each pass over the sequence.
template <typename Solve, typename StartPass>
void per_puzzle(benchmark::State& state, Solve solve, StartPass start_pass) {
    const std::vector<Puzzle>& all = puzzles();
    using Clock = std::chrono::steady_clock;
    std::vector<double> best_us(all.size(), 1e30);
    for (auto _ : state) {
        state.PauseTiming();
        start_pass();
        state.ResumeTiming();
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(solve(all[i]));
            const std::chrono::duration<double, std::micro> took = Clock::now() - start;
            best_us[i] = std::min(best_us[i], took.count());
        }
    }
    state.counters["slowest_us"] = *std::max_element(best_us.begin(), best_us.end());
    std::nth_element(best_us.begin(), best_us.begin() + static_cast<std::ptrdiff_t>(all.size() / 2),
                     best_us.end());
    state.counters["median_us"] = best_us[all.size() / 2];
    state.counters["per_draw"] = benchmark::Counter(
        static_cast<double>(all.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

using Solve = std::int64_t (*)(numerix::Solver&, const Puzzle&);

std::int64_t best(numerix::Solver& solver, const Puzzle& puzzle) {
    return solver.best_answer(puzzle).result;
}
std::int64_t count(numerix::Solver& solver, const Puzzle& puzzle) {
    return solver.count_solutions(puzzle);
}
std::int64_t all(numerix::Solver& solver, const Puzzle& puzzle) {
    return static_cast<std::int64_t>(solver.all_solutions(puzzle).size());
}

void kept(benchmark::State& state, Solve solve) {
    numerix::Solver solver;
    for (const Puzzle& puzzle : puzzles()) {
        solve(solver, puzzle);
    }
    per_puzzle(
        state, [&](const Puzzle& puzzle) { return solve(solver, puzzle); }, [] {});
}

void new_each_pass(benchmark::State& state, Solve solve) {
    auto solver = std::make_unique<numerix::Solver>();
    per_puzzle(
        state, [&](const Puzzle& puzzle) { return solve(*solver, puzzle); },
        [&] { solver = std::make_unique<numerix::Solver>(); });
}

void new_each_draw(benchmark::State& state, Solve solve) {
    per_puzzle(
        state,
        [&](const Puzzle& puzzle) {
            numerix::Solver solver;
            return solve(solver, puzzle);
        },
        [] {});
}

// The day's draw of each date of 2026, as donne deals one: a new solver for each.
void daily_draw(benchmark::State& state) {
    using namespace std::chrono;
    constexpr int dates = 365;
    for (auto _ : state) {
        for (sys_days date = sys_days{year{2026} / 1 / 1}; date < sys_days{year{2027} / 1 / 1};
             date += days{1}) {
            numerix::Solver solver;
            benchmark::DoNotOptimize(numerix::daily_puzzle(year_month_day{date}, solver));
        }
    }
    state.counters["per_date"] = benchmark::Counter(
        dates, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(daily_draw)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(kept, best_answer, best)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(new_each_pass, best_answer, best)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(new_each_draw, best_answer, best)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(kept, count_solutions, count)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(new_each_pass, count_solutions, count)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(new_each_draw, count_solutions, count)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(kept, all_solutions, all)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
