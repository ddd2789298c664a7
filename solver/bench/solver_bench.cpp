// Time per draw of the solver over the shared benchmark draws (six values and a target a line).
// Besides the mean per draw, each benchmark reports the median over the draws of each draw's best
// time, in microseconds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <vector>

#include "solver/solver.h"

namespace {

using numerix::Draw;

std::vector<Draw> read_draws() {
    std::vector<Draw> draws;
    std::ifstream file(NUMERIX_BENCH_DRAWS);
    Draw draw;
    draw.values.resize(numerix::max_draw_values);
    while (file >> draw.values[0] >> draw.values[1] >> draw.values[2] >> draw.values[3] >>
           draw.values[4] >> draw.values[5] >> draw.target) {
        draws.push_back(draw);
    }
    return draws;
}

const std::vector<Draw>& draws() {
    static const std::vector<Draw> all = read_draws();
    return all;
}

template <typename Solve>
void per_draw(benchmark::State& state, Solve solve) {
    const std::vector<Draw>& all = draws();
    if (all.empty()) {
        state.SkipWithError("no draws: " NUMERIX_BENCH_DRAWS " is missing or empty");
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> best_us(all.size(), 1e30);
    for (auto _ : state) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(solve(all[i]));
            const std::chrono::duration<double, std::micro> took = Clock::now() - start;
            best_us[i] = std::min(best_us[i], took.count());
        }
    }
    std::nth_element(best_us.begin(), best_us.begin() + static_cast<std::ptrdiff_t>(all.size() / 2),
                     best_us.end());
    state.counters["median_us"] = best_us[all.size() / 2];
    state.counters["per_draw"] = benchmark::Counter(
        static_cast<double>(all.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One solver for the whole file, as numerix-solve uses it.
void best_answer(benchmark::State& state) {
    numerix::Solver solver;
    per_draw(state, [&](const Draw& d) { return solver.best_answer(d).result; });
}

void count_solutions(benchmark::State& state) {
    numerix::Solver solver;
    per_draw(state, [&](const Draw& d) { return solver.count_solutions(d); });
}

void all_solutions(benchmark::State& state) {
    numerix::Solver solver;
    per_draw(state, [&](const Draw& d) { return solver.all_solutions(d).size(); });
}

BENCHMARK(best_answer)->Unit(benchmark::kMillisecond);
BENCHMARK(count_solutions)->Unit(benchmark::kMillisecond);
BENCHMARK(all_solutions)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
