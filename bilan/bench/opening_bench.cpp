// How long bilan takes to open on 10,000 rounds: "scores.dat" read under the folder's lock, the
// figures worked out and the screen drawn on a page, all that happens before it waits.

#include <benchmark/benchmark.h>

#include <memory>

#include "bilan/bilan.h"
#include "testing/data_set/scores_fixtures.h"
#include "testing/temp_folder.h"

namespace {

void opening_on_ten_thousand_rounds(benchmark::State& state) {
    numerix::testing::TempFolder folder;
    folder.write("scores.dat", numerix::testing::history_scores(10000, 100));
    const numerix::DataSet data{folder.path()};
    const auto page = std::make_unique<numerix::PageMemory>();
    for (auto _ : state) {
        numerix::Result<numerix::Figures> figures = numerix::read_figures(data);
        if (!figures) {
            state.SkipWithError("scores.dat did not read");
            break;
        }
        numerix::draw_bilan_page(*page, *figures);
        benchmark::DoNotOptimize(page->pixels[0][0]);
    }
}
BENCHMARK(opening_on_ten_thousand_rounds)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
