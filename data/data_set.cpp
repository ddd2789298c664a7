#include "data_set.h"

#include <algorithm>
#include <utility>

#include "lock.h"
#include "rewrite.h"

namespace numerix {

namespace {

using std::filesystem::path;

// One number a line, as "fisup.dat" holds them: entry's rewrite and the end marker in compact
// form, lire's freed numbers in padded form.
std::string compact_line(long number) {
    return LineWriter().compact(number).end_line().text();
}

std::string padded_line(long number) {
    return LineWriter().padded(number).end_line().text();
}

Status write_whole(const path& file, std::string_view text) {
    Result<OutputFile> output = OutputFile::create(file);
    if (!output) {
        return output.error();
    }
    NUMERIX_TRY(output->write(text));
    return output->close();
}

// An append reaches the disk before the operation reports success.
Status append_to(const path& file, std::string_view text) {
    Result<OutputFile> output = OutputFile::append(file);
    if (!output) {
        return output.error();
    }
    NUMERIX_TRY(output->append_whole(text));
    return output->close();
}

// Every number of "fisup.dat"; it holds at least one (the end marker).
Result<std::vector<int>> read_free_numbers(const path& folder) {
    Result<NumberReader> reader = NumberReader::open(folder / data_file::free_numbers);
    if (!reader) {
        return reader.error();
    }
    std::vector<int> numbers;
    do {
        int number = 0;
        NUMERIX_TRY(reader->read_unit({&number, 1}, "number"));
        numbers.push_back(number);
    } while (!reader->at_end());
    return numbers;
}

// Reads the Records of "chi.dat" in file order, handing each to `visit`, until `visit` returns
// false or the file ends. Reads one Record before testing for the end: the file holds at least
// the placeholder.
template <typename Visit>
Status visit_records(const path& folder, Visit visit) {
    Result<NumberReader> reader = NumberReader::open(folder / data_file::records);
    if (!reader) {
        return reader.error();
    }
    do {
        Result<Record> record = read_record(*reader);
        if (!record) {
            return record.error();
        }
        if (!visit(*record)) {
            break;
        }
    } while (!reader->at_end());
    return success();
}

// Copy-through rewrite of "chi.dat": `keep` sees each Record in file order, may change it, and
// says whether it stays. Kept Records are written in layout A.
template <typename Keep>
Status rewrite_records(const path& folder, Keep keep) {
    Result<NumberReader> reader = NumberReader::open(folder / data_file::records);
    if (!reader) {
        return reader.error();
    }
    Result<Rewrite> rewrite =
        Rewrite::begin(folder / data_file::records, folder / data_file::records_temporary);
    if (!rewrite) {
        return rewrite.error();
    }
    do {
        Result<Record> record = read_record(*reader);
        if (!record) {
            return record.error();
        }
        if (keep(*record)) {
            NUMERIX_TRY(rewrite->keep(record_text(*record, Layout::a)));
        }
    } while (!reader->at_end());
    return rewrite->finish();
}

// Replaces "fisup.dat" by `numbers`, one a line in compact form, through "fisup2.dat".
Status rewrite_free_numbers(const path& folder, const std::vector<int>& numbers) {
    Result<Rewrite> rewrite = Rewrite::begin(folder / data_file::free_numbers,
                                             folder / data_file::free_numbers_temporary);
    if (!rewrite) {
        return rewrite.error();
    }
    for (int number : numbers) {
        NUMERIX_TRY(rewrite->keep(compact_line(number)));
    }
    return rewrite->finish();
}

Result<int> scan_highest_number(const path& folder) {
    int highest = 0;
    NUMERIX_TRY(visit_records(folder, [&](const Record& record) {
        highest = std::max(highest, record.number);
        return true;
    }));
    return highest;
}

Result<OpenRecord> read_open_record_from(const path& folder) {
    Result<NumberReader> reader = NumberReader::open(folder / data_file::open_record);
    if (!reader) {
        return reader.error();
    }
    std::array<int, 2> numbers;
    NUMERIX_TRY(reader->read_unit(numbers, "pair of numbers"));
    return OpenRecord{numbers[0], numbers[1]};
}

Result<FolderLock> lock_for_change(const path& folder) {
    return FolderLock::take(folder, FolderLock::Mode::exclusive);
}

Result<FolderLock> lock_for_reading(const path& folder) {
    return FolderLock::take(folder, FolderLock::Mode::shared);
}

}  // namespace

DataSet::DataSet(std::filesystem::path folder) : folder_(std::move(folder)) {}

Status DataSet::initialise() {
    Result<FolderLock> lock = lock_for_change(folder_);
    if (!lock) {
        return lock.error();
    }
    LineWriter open_record;
    open_record.padded(0).zone().padded(0).end_line();
    LineWriter old_hand_over;
    for (int i = 0; i < 12; ++i) {
        old_hand_over.padded(0);
    }
    old_hand_over.end_line();

    NUMERIX_TRY(write_whole(folder_ / data_file::records, record_text(Record{}, Layout::a)));
    NUMERIX_TRY(write_whole(folder_ / data_file::free_numbers, compact_line(end_marker)));
    NUMERIX_TRY(write_whole(folder_ / data_file::open_record, open_record.text()));
    NUMERIX_TRY(write_whole(folder_ / data_file::solution, ""));
    NUMERIX_TRY(write_whole(folder_ / data_file::solution_count, ""));
    return write_whole(folder_ / data_file::old_hand_over, old_hand_over.text());
}

Status DataSet::purge_open_record() {
    Result<FolderLock> lock = lock_for_change(folder_);
    if (!lock) {
        return lock.error();
    }
    Result<OpenRecord> open = read_open_record_from(folder_);
    if (!open) {
        return open.error();
    }
    // The placeholder stays whatever the current number: every reader of "chi.dat" needs a
    // first Record, and renumbering counts from it.
    int current = open->number;
    return rewrite_records(
        folder_, [&](const Record& record) { return record.number != current || current == 0; });
}

Result<int> DataSet::highest_number() {
    Result<FolderLock> lock = lock_for_reading(folder_);
    if (!lock) {
        return lock.error();
    }
    return scan_highest_number(folder_);
}

Result<std::vector<Record>> DataSet::records() {
    Result<FolderLock> lock = lock_for_reading(folder_);
    if (!lock) {
        return lock.error();
    }
    std::vector<Record> all;
    NUMERIX_TRY(visit_records(folder_, [&](const Record& record) {
        all.push_back(record);
        return true;
    }));
    return all;
}

Result<std::optional<int>> DataSet::save_new(Record record) {
    Result<FolderLock> lock = lock_for_change(folder_);
    if (!lock) {
        return lock.error();
    }
    Result<std::vector<int>> free_numbers = read_free_numbers(folder_);
    if (!free_numbers) {
        return free_numbers.error();
    }
    int smallest = end_marker;
    for (int number : *free_numbers) {
        smallest = std::min(smallest, number);
    }
    const bool reused = smallest != end_marker;
    if (reused) {
        record.number = smallest;
        std::erase(*free_numbers, smallest);
        NUMERIX_TRY(rewrite_free_numbers(folder_, *free_numbers));
    } else {
        Result<int> highest = scan_highest_number(folder_);
        if (!highest) {
            return highest.error();
        }
        if (*highest + 1 > highest_record_number) {
            return std::optional<int>{};
        }
        record.number = *highest + 1;
    }
    const Status appended = append_to(folder_ / data_file::records, record_text(record, Layout::b));
    if (!appended.ok()) {
        if (reused) {
            // Without its Record the number must be free again, or it would belong to nothing.
            (void)append_to(folder_ / data_file::free_numbers, padded_line(record.number));
        }
        return appended.error();
    }
    return std::optional<int>{record.number};
}

Status DataSet::remove(int number) {
    Result<FolderLock> lock = lock_for_change(folder_);
    if (!lock) {
        return lock.error();
    }
    NUMERIX_TRY(
        rewrite_records(folder_, [&](const Record& record) { return record.number != number; }));
    return append_to(folder_ / data_file::free_numbers, padded_line(number));
}

Result<bool> DataSet::is_free(int number) {
    Result<FolderLock> lock = lock_for_reading(folder_);
    if (!lock) {
        return lock.error();
    }
    Result<std::vector<int>> free_numbers = read_free_numbers(folder_);
    if (!free_numbers) {
        return free_numbers.error();
    }
    return std::find(free_numbers->begin(), free_numbers->end(), number) != free_numbers->end();
}

Result<std::optional<Record>> DataSet::find(int number) {
    Result<FolderLock> lock = lock_for_reading(folder_);
    if (!lock) {
        return lock.error();
    }
    std::optional<Record> found;
    NUMERIX_TRY(visit_records(folder_, [&](const Record& record) {
        if (record.number == number) {
            found = record;
        }
        return !found;
    }));
    return found;
}

Status DataSet::renumber() {
    Result<FolderLock> lock = lock_for_change(folder_);
    if (!lock) {
        return lock.error();
    }
    int counter = 0;
    NUMERIX_TRY(rewrite_records(folder_, [&](Record& record) {
        if (record.digits[0] != 0 || counter == 0) {
            record.number = counter++;
            return true;
        }
        return false;
    }));
    return rewrite_free_numbers(folder_, {end_marker});
}

Status DataSet::write_hand_over(const HandOver& hand_over) {
    Result<FolderLock> lock = lock_for_change(folder_);
    if (!lock) {
        return lock.error();
    }
    const Record& record = hand_over.record;
    LineWriter lines;
    for (int value : record.values) {
        lines.compact(value).end_line();
    }
    for (const auto& row : record.table) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) {
                lines.comma();
            }
            lines.compact(row[i]);
        }
        lines.end_line();
    }
    for (int digit : record.digits) {
        lines.compact(digit).comma();
    }
    // The closing 11 is part of the format the external programs read.
    lines.compact(hand_over.mode).comma().compact(11).end_line();
    return write_whole(folder_ / data_file::hand_over, lines.text());
}

Result<HandOver> DataSet::read_hand_over() {
    Result<FolderLock> lock = lock_for_reading(folder_);
    if (!lock) {
        return lock.error();
    }
    Result<NumberReader> reader = NumberReader::open(folder_ / data_file::hand_over);
    if (!reader) {
        return reader.error();
    }
    // Eleven values, fifteen table numbers, three digits, the mode and the closing 11.
    std::array<int, 31> numbers;
    NUMERIX_TRY(reader->read_unit(numbers, "hand-over"));
    auto next = numbers.begin();
    HandOver hand_over;
    for (int& value : hand_over.record.values) {
        value = *next++;
    }
    for (auto& row : hand_over.record.table) {
        for (int& number : row) {
            number = *next++;
        }
    }
    for (int& digit : hand_over.record.digits) {
        digit = *next++;
    }
    hand_over.mode = *next;
    return hand_over;
}

Status DataSet::write_open_record(OpenRecord open) {
    Result<FolderLock> lock = lock_for_change(folder_);
    if (!lock) {
        return lock.error();
    }
    LineWriter line;
    line.compact(open.flag).comma().compact(open.number).end_line();
    return write_whole(folder_ / data_file::open_record, line.text());
}

Result<OpenRecord> DataSet::read_open_record() {
    Result<FolderLock> lock = lock_for_reading(folder_);
    if (!lock) {
        return lock.error();
    }
    return read_open_record_from(folder_);
}

Status DataSet::write_solutions(std::string_view steps, std::string_view count) {
    Result<FolderLock> lock = lock_for_change(folder_);
    if (!lock) {
        return lock.error();
    }
    NUMERIX_TRY(write_whole(folder_ / data_file::solution, steps));
    return write_whole(folder_ / data_file::solution_count, count);
}

}  // namespace numerix
