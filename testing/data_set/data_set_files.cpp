/*
 * Builds the contents of a test's data folder and writes them: `write_data_set` initialises the
 * folder, then replaces or extends files from `files`. Its steps run through `check`, which turns
 * a failed result into an exception, so a failure midway leaves the earlier files in place.
 */
#include "data_set_files.h"

#include <stdexcept>

#include "data/data_set.h"
#include "data/rewrite.h"

namespace numerix::testing {

namespace {

template <typename T>
void check(const Result<T>& done) {
    if (!done) {
        throw std::runtime_error("cannot make the test's data set: " + done.error().describe());
    }
}

}  // namespace

std::vector<FiledRecord> in_layout(const std::vector<Record>& records, Layout layout) {
    std::vector<FiledRecord> filed;
    filed.reserve(records.size());
    for (const Record& record : records) {
        filed.emplace_back(record, layout);
    }
    return filed;
}

std::string records_text(const std::vector<FiledRecord>& records) {
    // The text starts with a default Record, so even an empty `records` gives one entry.
    std::string text = record_text(Record{}, Layout::a);
    for (const auto& [record, layout] : records) {
        text += record_text(record, layout);
    }
    return text;
}

void write_data_set(const std::filesystem::path& folder, const DataSetFiles& files) {
    DataSet data{folder};
    check(data.initialise());
    check(replace_whole(folder / data_file::records, records_text(files.records)));
    // When empty, the file stays as `initialise` left it; the records above are replaced
    // regardless.
    if (!files.free_numbers.empty()) {
        LineWriter free_numbers;
        free_numbers.compact(end_marker).end_line();
        for (int number : files.free_numbers) {
            free_numbers.padded(number).end_line();
        }
        check(replace_whole(folder / data_file::free_numbers, free_numbers.text()));
    }
    if (files.chosen) {
        check(data.write_open_record({1, *files.chosen}));
    }
    for (const ScoreLine& line : files.scores) {
        check(append_score(data, line));
    }
}

DataSetFiles chosen_draw_357() {
    Record record;
    // The target's digits, hundreds first: 3, 5, 7 for 357.
    record.digits = {3, 5, 7};
    record.values = {100, 75, 50, 25, 3, 6};
    record.number = 4;
    // `chosen` repeats `record.number`, so change both together.
    return {.records = {{record, Layout::b}}, .chosen = 4};
}

}  // namespace numerix::testing
