// Time per draw of the solver over a fixed sequence of dealt draws. Besides the mean per draw,
// each benchmark reports, from each draw's best time over the iterations, the median and the
// slowest draw, in microseconds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "previous/solver.h"
#include "solver/deal.h"
#include "solver/solver.h"

namespace {

using numerix::Draw;

constexpr int draw_count = 1000;
constexpr std::uint64_t seed = 20261224;

const std::vector<Draw>& draws() {
    static const std::vector<Draw> all = [] {
        numerix::Dealer dealer(seed);
        std::vector<Draw> dealt;
        for (int i = 0; i < draw_count; ++i) {
            dealt.push_back(dealer.deal());
        }
        return dealt;
    }();
    return all;
}

template <typename Solve>
void per_draw(benchmark::State& state, Solve solve) {
    const std::vector<Draw>& all = draws();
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
    state.counters["slowest_us"] = *std::max_element(best_us.begin(), best_us.end());
    std::nth_element(best_us.begin(), best_us.begin() + static_cast<std::ptrdiff_t>(all.size() / 2),
                     best_us.end());
    state.counters["median_us"] = best_us[all.size() / 2];
    state.counters["per_draw"] = benchmark::Counter(
        static_cast<double>(all.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One solver for the whole sequence, as numerix-solve uses it.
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

// A new solver for each draw, as calcul.exe solves its one draw.
void best_answer_alone(benchmark::State& state) {
    per_draw(state, [&](const Draw& d) { return numerix::Solver().best_answer(d).result; });
}

void count_solutions_alone(benchmark::State& state) {
    per_draw(state, [&](const Draw& d) { return numerix::Solver().count_solutions(d); });
}

numerix::previous::Draw old_draw(const Draw& d) {
    return {d.values, d.target};
}

void previous_best_answer(benchmark::State& state) {
    numerix::previous::Solver solver;
    per_draw(state, [&](const Draw& d) { return solver.best_answer(old_draw(d)).result; });
}

void previous_best_answer_alone(benchmark::State& state) {
    per_draw(state, [&](const Draw& d) {
        return numerix::previous::Solver().best_answer(old_draw(d)).result;
    });
}

void previous_count_solutions(benchmark::State& state) {
    numerix::previous::Solver solver;
    per_draw(state, [&](const Draw& d) { return solver.count_solutions(old_draw(d)); });
}

void previous_count_solutions_alone(benchmark::State& state) {
    per_draw(state, [&](const Draw& d) {
        return numerix::previous::Solver().count_solutions(old_draw(d));
    });
}

void previous_all_solutions(benchmark::State& state) {
    numerix::previous::Solver solver;
    per_draw(state, [&](const Draw& d) { return solver.all_solutions(old_draw(d)).size(); });
}

BENCHMARK(best_answer)->Unit(benchmark::kMillisecond);
BENCHMARK(previous_best_answer)->Unit(benchmark::kMillisecond);
BENCHMARK(best_answer_alone)->Unit(benchmark::kMillisecond);
BENCHMARK(previous_best_answer_alone)->Unit(benchmark::kMillisecond);
BENCHMARK(count_solutions)->Unit(benchmark::kMillisecond);
BENCHMARK(previous_count_solutions)->Unit(benchmark::kMillisecond);
BENCHMARK(count_solutions_alone)->Unit(benchmark::kMillisecond);
BENCHMARK(previous_count_solutions_alone)->Unit(benchmark::kMillisecond);
BENCHMARK(all_solutions)->Unit(benchmark::kMillisecond);
BENCHMARK(previous_all_solutions)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
