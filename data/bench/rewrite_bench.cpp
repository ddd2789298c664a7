// How long a copy-through rewrite of a full "chi.dat" (the placeholder and 999 Records) takes,
// flush to disk and rename included, and how long the counting pass over it takes.

#include <benchmark/benchmark.h>

#include "data/data_set.h"
#include "testing/data_set/data_set_files.h"
#include "testing/temp_folder.h"

namespace {

using numerix::DataSet;
using numerix::Layout;
using numerix::Record;

// A full data set in `folder`; "ouv.dat" names a number no Record carries, so a purge rewrites
// every Record and drops none.
void fill(const numerix::testing::TempFolder& folder) {
    numerix::testing::DataSetFiles files{.chosen = 1000};
    for (int number = 1; number <= numerix::highest_record_number; ++number) {
        Record record;
        record.digits = {number / 100, number / 10 % 10, number % 10};
        record.values = {1, 2, 3, 25, 50, 100};
        record.number = number;
        files.records.emplace_back(record, number % 2 == 0 ? Layout::a : Layout::b);
    }
    numerix::testing::write_data_set(folder.path(), files);
}

void full_record_file_rewrite(benchmark::State& state) {
    numerix::testing::TempFolder folder;
    fill(folder);
    DataSet data_set(folder.path());
    for (auto _ : state) {
        if (!data_set.purge_open_record()) {
            state.SkipWithError("the rewrite failed");
            break;
        }
    }
}
BENCHMARK(full_record_file_rewrite)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void full_record_file_counting_pass(benchmark::State& state) {
    numerix::testing::TempFolder folder;
    fill(folder);
    DataSet data_set(folder.path());
    for (auto _ : state) {
        auto highest = data_set.highest_number();
        benchmark::DoNotOptimize(highest);
    }
}
BENCHMARK(full_record_file_counting_pass)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
