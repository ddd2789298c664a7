// Every reader of the data files, each given the same bytes as a whole file: it reads them, or
// says what is wrong in one plain line that a terminal shows as it is; and what a reader of a
// file that the programs write reads, written back as they write it, reads again the same.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_set.h"
#include "data/deal_settings.h"
#include "data/record.h"
#include "data/scores.h"
#include "testing/fuzz_check.h"

namespace numerix {
namespace {

// The longest error: its words, and at most 20 characters of the file, each written at most
// as \xHH.
constexpr std::size_t longest_error = 160;

void require_plain(const FileError& error) {
    const std::string line = error.describe();
    if (line.size() > longest_error) {
        fuzz::fail("an error longer than one line: " + line);
    }
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        fuzz::require((byte >= 0x20 && byte < 0x7F) || c == '\t',
                      "an error with a byte a terminal would act on");
    }
}

template <auto read>
auto read_file(std::string_view name, std::string_view bytes) {
    NumberReader reader{std::string(name), std::string(bytes)};
    auto result = read(reader);
    if (!result) {
        require_plain(result.error());
    }
    return result;
}

// A file that no program of the suite writes back.
template <auto read>
void reads(std::string_view name, std::string_view bytes) {
    (void)read_file<read>(name, bytes);
}

// A file that the programs write back: `text` is how they write what `read` reads.
template <auto read, auto text>
void reads_back(std::string_view name, std::string_view bytes) {
    auto first = read_file<read>(name, bytes);
    if (!first) {
        return;
    }
    auto again = read_file<read>(name, text(*first));
    fuzz::require(again && *again == *first, "what was read reads back otherwise once written");
}

std::string records_text(const std::vector<Record>& records) {
    std::string text;
    for (const Record& record : records) {
        text += record_text(record, Layout::a);
    }
    return text;
}

// No line of "scores.dat" stops its reading: the lines that read, written back, read the same,
// and none is skipped then.
void scores_read_back(std::string_view /*name*/, std::string_view bytes) {
    const ScoreLines first = score_lines_of(bytes);
    std::string text;
    for (const ScoreLine& line : first.lines) {
        text += score_line_text(line);
    }
    const ScoreLines again = score_lines_of(text);
    fuzz::require(again.lines == first.lines && again.skipped_lines == 0,
                  "what was read reads back otherwise once written");
}

std::string free_numbers_text(const std::vector<int>& numbers) {
    LineWriter text;
    for (const int number : numbers) {
        text.compact(number).end_line();
    }
    return text.text();
}

struct Reader {
    std::string_view file;
    void (*check)(std::string_view name, std::string_view bytes);
};

// One line a reader.
constexpr Reader readers[] = {
    {data_file::records, reads_back<read_records, records_text>},
    {data_file::free_numbers, reads_back<free_numbers_of, free_numbers_text>},
    {data_file::open_record, reads<open_record_of>},
    {data_file::hand_over, reads<hand_over_of>},
    {data_file::scores, scores_read_back},
    {data_file::deal_settings, reads_back<deal_settings_of, deal_settings_text>},
};

}  // namespace
}  // namespace numerix

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes{reinterpret_cast<const char*>(data), size};
    for (const numerix::Reader& reader : numerix::readers) {
        reader.check(reader.file, bytes);
    }
    return 0;
}
