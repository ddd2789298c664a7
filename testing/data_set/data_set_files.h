#pragma once
// A data folder as a test needs it: the fresh data set that initdata makes, holding these
// Records, these free numbers, this choice and these scores. Every test that sets up a data set
// goes through here, so each writes the files exactly as the programs do.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/record.h"
#include "data/scores.h"

namespace numerix::testing {

// A Record as "chi.dat" holds it: in layout A, as a rewrite leaves it, unless given.
struct FiledRecord {
    FiledRecord(const Record& record, Layout layout = Layout::a) : record(record), layout(layout) {}

    Record record;
    Layout layout;
};

// The same Records, all in `layout`.
std::vector<FiledRecord> in_layout(const std::vector<Record>& records, Layout layout);

// The bytes of a "chi.dat": the placeholder in layout A, then `records`.
std::string records_text(const std::vector<FiledRecord>& records);

struct DataSetFiles {
    std::vector<FiledRecord> records{};  // after the placeholder
    std::vector<int> free_numbers{};     // after the end marker, in padded form, as lire frees them
    std::optional<int> chosen{};         // named in "ouv.dat" with the flag 1, as "Jouer" does
    std::vector<ScoreLine> scores{};     // "scores.dat", when there are any
};

// The draw the whole-program tests of jeu play: 100 75 50 25 3 6 -> 357 as Record 4, in
// layout B, chosen with "Jouer".
DataSetFiles chosen_draw_357();

// Writes the data set into `folder`, which must exist: every file initdata makes, then those
// that `files` fills. Throws std::runtime_error when a file cannot be written.
void write_data_set(const std::filesystem::path& folder, const DataSetFiles& files);

}  // namespace numerix::testing
