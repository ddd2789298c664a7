#include "data_set.h"

#include <algorithm>
#include <bitset>
#include <iterator>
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

Result<std::vector<int>> read_free_numbers(const path& folder) {
    NUMERIX_TRY_ASSIGN(NumberReader reader, NumberReader::open(folder / data_file::free_numbers));
    return free_numbers_of(reader);
}

// Every Record of "chi.dat" in file order. A rewrite reads and checks them all before it writes
// anything, so a damaged file changes nothing.
Result<std::vector<Record>> read_all_records(const path& folder) {
    NUMERIX_TRY_ASSIGN(NumberReader reader, NumberReader::open(folder / data_file::records));
    return read_records(reader);
}

// The Records of "chi.dat" handed to `visit` in file order, until it returns false.
Status visit_records(const path& folder, const std::function<bool(const Record&)>& visit) {
    NUMERIX_TRY_ASSIGN(NumberReader reader, NumberReader::open(folder / data_file::records));
    return for_each_record(reader, visit);
}

// Copy-through rewrite of "chi.dat" from `records`, as read from it: `keep` sees each Record in
// file order and says whether it stays. Kept Records are written in layout A.
template <typename Keep>
Status write_records(const path& folder, const std::vector<Record>& records, Keep keep) {
    NUMERIX_TRY_ASSIGN(Rewrite rewrite, Rewrite::begin(folder / data_file::records,
                                                       folder / data_file::records_temporary));
    for (const Record& record : records) {
        if (keep(record)) {
            NUMERIX_TRY(rewrite.keep(record_text(record, Layout::a)));
        }
    }
    return rewrite.finish();
}

// Replaces "fisup.dat" by `numbers`, one a line in compact form, through "fisup2.dat".
Status rewrite_free_numbers(const path& folder, const std::vector<int>& numbers) {
    NUMERIX_TRY_ASSIGN(Rewrite rewrite, Rewrite::begin(folder / data_file::free_numbers,
                                                       folder / data_file::free_numbers_temporary));
    for (int number : numbers) {
        NUMERIX_TRY(rewrite.keep(compact_line(number)));
    }
    return rewrite.finish();
}

int highest_of(const std::vector<Record>& records) {
    int highest = 0;
    for (const Record& record : records) {
        highest = std::max(highest, record.number);
    }
    return highest;
}

Result<OpenRecord> read_open_record_from(const path& folder) {
    NUMERIX_TRY_ASSIGN(NumberReader reader, NumberReader::open(folder / data_file::open_record));
    return open_record_of(reader);
}

Status write_open_record_to(const path& folder, OpenRecord open) {
    LineWriter line;
    line.compact(open.flag).comma().compact(open.number).end_line();
    return replace_whole(folder / data_file::open_record, line.text());
}

// The record-open flag of a choice that a program may act on.
constexpr int chosen_flag = 1;

// A choice never outlives its Record: when "ouv.dat" names a number that `loses(number)` says
// goes to no Record or to another one, "ouv.dat" is set to name nothing, before that change is
// written. A file that names no choice, or cannot be read (no program acts on it then), stays.
template <typename Loses>
Status forget_choice_if(const path& folder, Loses loses) {
    const Result<OpenRecord> open = read_open_record_from(folder);
    if (!open.ok() || open.value().flag != chosen_flag || !loses(open.value().number)) {
        return success();
    }
    return write_open_record_to(folder, {0, 0});
}

// The Record carrying `number`, never the placeholder; nullptr when there is none.
const Record* carrying(const std::vector<Record>& records, int number) {
    const auto found = std::find_if(records.begin(), records.end(), [number](const Record& r) {
        return r.number == number && number != 0;
    });
    return found == records.end() ? nullptr : &*found;
}

Unchosen no_open_record(const OpenRecord& open) {
    return {data_file::open_record,
            "the record-open flag is " + std::to_string(open.flag) + ", not 1"};
}

Unchosen no_record_carries(int number) {
    return {data_file::records, "no record carries number " + std::to_string(number)};
}

// Whether the Records still hold the draw of a choice handed over, and why not: it was erased,
// purged or renumbered away since, or no Record carried it when it was chosen.
std::optional<Unchosen> still_held(const std::vector<Record>& records, const Choice& choice) {
    const std::string number = std::to_string(choice.number);
    if (!choice.puzzle) {
        return Unchosen{data_file::records, "no record carried number " + number + " when chosen"};
    }
    const Record* record = carrying(records, choice.number);
    if (record == nullptr) {
        return no_record_carries(choice.number);
    }
    if (chosen_puzzle_of(*record) != *choice.puzzle) {
        return Unchosen{data_file::records,
                        "record " + number + " no longer holds the draw chosen"};
    }
    return std::nullopt;
}

// The number of the choice that jeu or purge acts on, with the Records of "chi.dat": the choice
// `handed` over, while a Record still holds its draw, else the number "ouv.dat" names.
struct ChosenNumber {
    int number = 0;
    std::vector<Record> records;
};

Result<std::variant<ChosenNumber, Unchosen>> chosen_number(const path& folder,
                                                           const std::optional<Choice>& handed) {
    using Chosen = std::variant<ChosenNumber, Unchosen>;
    ChosenNumber chosen;
    if (handed) {
        chosen.number = handed->number;
    } else {
        NUMERIX_TRY_ASSIGN(OpenRecord open, read_open_record_from(folder));
        if (open.flag != chosen_flag) {
            return Chosen{no_open_record(open)};
        }
        chosen.number = open.number;
    }
    NUMERIX_TRY_ASSIGN(std::vector<Record> records, read_all_records(folder));
    if (handed) {
        if (auto unchosen = still_held(records, *handed)) {
            return Chosen{*unchosen};
        }
    }
    chosen.records = std::move(records);
    return Chosen{std::move(chosen)};
}

Result<FolderLock> lock_for_change(const path& folder) {
    return FolderLock::take(folder, FolderLock::Mode::changing);
}

Result<FolderLock> lock_for_reading(const path& folder) {
    return FolderLock::take(folder, FolderLock::Mode::reading);
}

}  // namespace

Result<std::vector<int>> free_numbers_of(NumberReader& reader) {
    std::vector<int> numbers;
    bool end_marker_seen = false;
    do {
        int number = 0;
        NUMERIX_TRY(reader.read_unit({&number, 1}, "number"));
        if (number == end_marker) {
            end_marker_seen = true;
        } else if (number < 1 || number > highest_record_number) {
            return FileError{reader.file_name(), "cannot read",
                             "free number " + std::to_string(number) + " on line " +
                                 std::to_string(reader.line_of_last_number()) +
                                 " is neither 1 to 999 nor the end marker 1000"};
        }
        numbers.push_back(number);
    } while (!reader.at_end());
    if (!end_marker_seen) {
        return FileError{reader.file_name(), "cannot read", "the end marker 1000 is missing"};
    }
    return numbers;
}

Result<OpenRecord> open_record_of(NumberReader& reader) {
    std::array<int, 2> numbers;
    NUMERIX_TRY(reader.read_unit(numbers, "pair of numbers"));
    return OpenRecord{numbers[0], numbers[1]};
}

Result<HandOver> hand_over_of(NumberReader& reader) {
    // Eleven values, fifteen table numbers, three digits, the mode and the closing 11.
    std::array<int, 31> numbers;
    NUMERIX_TRY(reader.read_unit(numbers, "hand-over"));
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
    hand_over.mode = static_cast<HandOverMode>(*next);
    return hand_over;
}

DataSet::DataSet(std::filesystem::path folder) : folder_(std::move(folder)) {}

Status DataSet::initialise() {
    NUMERIX_TRY_ASSIGN(const FolderLock lock, lock_for_change(folder_));
    LineWriter open_record;
    open_record.padded(0).zone().padded(0).end_line();
    LineWriter old_hand_over;
    for (int i = 0; i < 12; ++i) {
        old_hand_over.padded(0);
    }
    old_hand_over.end_line();

    // All or nothing: every file is written and flushed beside its name before the first one
    // takes its place, so a full disk or a kill meanwhile changes nothing. They take their
    // places in this order, "chi.dat" last: until it does, the folder is either no data set yet
    // or the old one, with which the files already placed agree (a list of free numbers reset
    // early frees nothing a Record carries).
    const std::pair<const char*, std::string> files[] = {
        {data_file::free_numbers, compact_line(end_marker)},
        {data_file::open_record, open_record.text()},
        {data_file::solution, ""},
        {data_file::solution_count, ""},
        {data_file::old_hand_over, old_hand_over.text()},
        {data_file::records, record_text(Record{}, Layout::a)},
    };
    std::vector<Rewrite> replacements;
    replacements.reserve(std::size(files));
    for (const auto& [name, text] : files) {
        NUMERIX_TRY_ASSIGN(Rewrite replacement,
                           Rewrite::begin(folder_ / name, replacement_of(folder_ / name)));
        NUMERIX_TRY(replacement.keep(text));
        NUMERIX_TRY(replacement.ready());
        replacements.push_back(std::move(replacement));
    }
    for (Rewrite& replacement : replacements) {
        NUMERIX_TRY(replacement.put_in_place());
    }
    return success();
}

Result<std::optional<Unchosen>> DataSet::purge_open_record(const std::optional<Choice>& handed) {
    NUMERIX_TRY_ASSIGN(const FolderLock lock, lock_for_change(folder_));
    NUMERIX_TRY_ASSIGN(auto chosen, chosen_number(folder_, handed));
    if (const auto* unchosen = std::get_if<Unchosen>(&chosen)) {
        return std::optional{*unchosen};
    }
    const std::vector<Record>& records = std::get<ChosenNumber>(chosen).records;
    const int number = std::get<ChosenNumber>(chosen).number;
    // The placeholder stays whatever the number: every reader of "chi.dat" needs a first
    // Record, and renumbering counts from it.
    NUMERIX_TRY(write_records(folder_, records, [&](const Record& record) {
        return record.number != number || number == 0;
    }));
    // Afterwards, so that a kill in between leaves a choice that names no Record, which purge
    // passes over and jeu refuses, until a save gives its number out and forgets it.
    if (carrying(records, number) != nullptr) {
        NUMERIX_TRY(forget_choice_if(folder_, [&](int named) { return named == number; }));
    }
    return std::optional<Unchosen>{};
}

Result<int> DataSet::highest_number() {
    NUMERIX_TRY_ASSIGN(const FolderLock lock, lock_for_reading(folder_));
    int highest = 0;
    NUMERIX_TRY(visit_records(folder_, [&highest](const Record& record) {
        highest = std::max(highest, record.number);
        return true;
    }));
    return highest;
}

Result<std::vector<Record>> DataSet::records() {
    NUMERIX_TRY_ASSIGN(const FolderLock lock, lock_for_reading(folder_));
    return read_all_records(folder_);
}

Result<std::optional<int>> DataSet::save_new(Record record) {
    NUMERIX_TRY_ASSIGN(const FolderLock lock, lock_for_change(folder_));
    NUMERIX_TRY_ASSIGN(std::vector<int> free_numbers, read_free_numbers(folder_));
    NUMERIX_TRY_ASSIGN(std::vector<Record> records, read_all_records(folder_));
    // A listed number that a Record still carries is not free, whatever the list says: giving
    // it out would make two Records of one number.
    std::bitset<end_marker> carried;
    for (const Record& record : records) {
        carried.set(static_cast<std::size_t>(record.number));
    }
    int smallest = end_marker;
    for (int number : free_numbers) {
        if (number < smallest && !carried.test(static_cast<std::size_t>(number))) {
            smallest = number;
        }
    }
    const bool reused = smallest != end_marker;
    record.number = reused ? smallest : highest_of(records) + 1;
    if (record.number > highest_record_number) {
        return std::optional<int>{};
    }
    // A choice of a number no Record carried ("Jouer" on a free number) must not come to name
    // this new Record.
    NUMERIX_TRY(forget_choice_if(folder_, [&](int named) { return named == record.number; }));
    if (reused) {
        std::erase(free_numbers, smallest);
        NUMERIX_TRY(rewrite_free_numbers(folder_, free_numbers));
    }
    const Status appended =
        append_whole_to(folder_ / data_file::records, record_text(record, Layout::b));
    if (!appended.ok()) {
        if (reused) {
            // Without its Record the number must be free again, or it would belong to nothing.
            (void)append_whole_to(folder_ / data_file::free_numbers, padded_line(record.number));
        }
        return appended.error();
    }
    return std::optional<int>{record.number};
}

Status DataSet::remove(int number) {
    NUMERIX_TRY_ASSIGN(const FolderLock lock, lock_for_change(folder_));
    NUMERIX_TRY_ASSIGN(std::vector<Record> records, read_all_records(folder_));
    NUMERIX_TRY(forget_choice_if(folder_, [&](int named) { return named == number; }));
    NUMERIX_TRY(write_records(folder_, records,
                              [&](const Record& record) { return record.number != number; }));
    return append_whole_to(folder_ / data_file::free_numbers, padded_line(number));
}

Result<bool> DataSet::is_free(int number) {
    NUMERIX_TRY_ASSIGN(const FolderLock lock, lock_for_reading(folder_));
    NUMERIX_TRY_ASSIGN(std::vector<int> free_numbers, read_free_numbers(folder_));
    return std::find(free_numbers.begin(), free_numbers.end(), number) != free_numbers.end();
}

Result<std::optional<Record>> DataSet::find(int number) {
    NUMERIX_TRY_ASSIGN(const FolderLock lock, lock_for_reading(folder_));
    // Read to the end even once found: every reader reports a damaged file alike.
    std::optional<Record> found;
    NUMERIX_TRY(visit_records(folder_, [&](const Record& record) {
        if (record.number == number && !found) {
            found = record;
        }
        return true;
    }));
    return found;
}

Status DataSet::renumber() {
    NUMERIX_TRY_ASSIGN(const FolderLock lock, lock_for_change(folder_));
    NUMERIX_TRY_ASSIGN(std::vector<Record> records, read_all_records(folder_));
    std::vector<Record> renumbered;
    std::bitset<end_marker> numbers_kept;  // by the Record that carried them before
    for (Record record : records) {
        if (record.digits[0] != 0 || renumbered.empty()) {
            const int counter = static_cast<int>(renumbered.size());
            if (counter < end_marker) {
                numbers_kept.set(static_cast<std::size_t>(counter), record.number == counter);
            }
            record.number = counter;
            renumbered.push_back(record);
        }
    }
    NUMERIX_TRY(forget_choice_if(folder_, [&](int named) {
        return named < 0 || named >= end_marker ||
               !numbers_kept.test(static_cast<std::size_t>(named));
    }));
    // The list is reset first: a kill before the Records follow leaves old numbers neither
    // carried nor listed, which is harmless, where the other order would leave renumbered
    // Records whose numbers are still listed as free.
    NUMERIX_TRY(rewrite_free_numbers(folder_, {end_marker}));
    return write_records(folder_, renumbered, [](const Record&) { return true; });
}

Status DataSet::write_hand_over(const HandOver& hand_over) {
    NUMERIX_TRY_ASSIGN(const FolderLock lock, lock_for_change(folder_));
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
    // The closing 11 is part of the format the companion programs read.
    lines.compact(static_cast<int>(hand_over.mode)).comma().compact(11).end_line();
    return replace_whole(folder_ / data_file::hand_over, lines.text());
}

Result<HandOver> DataSet::read_hand_over() {
    NUMERIX_TRY_ASSIGN(const FolderLock lock, lock_for_reading(folder_));
    NUMERIX_TRY_ASSIGN(NumberReader reader, NumberReader::open(folder_ / data_file::hand_over));
    return hand_over_of(reader);
}

Status DataSet::write_open_record(OpenRecord open) {
    NUMERIX_TRY_ASSIGN(const FolderLock lock, lock_for_change(folder_));
    return write_open_record_to(folder_, open);
}

Result<OpenRecord> DataSet::read_open_record() {
    NUMERIX_TRY_ASSIGN(const FolderLock lock, lock_for_reading(folder_));
    return read_open_record_from(folder_);
}

Result<Choice> DataSet::choose(int number) {
    NUMERIX_TRY_ASSIGN(const FolderLock lock, lock_for_change(folder_));
    NUMERIX_TRY_ASSIGN(std::vector<Record> records, read_all_records(folder_));
    Choice choice{number, std::nullopt};
    if (const Record* record = carrying(records, number)) {
        choice.puzzle = chosen_puzzle_of(*record);
    }
    NUMERIX_TRY(write_open_record_to(folder_, {chosen_flag, number}));
    return choice;
}

Result<std::variant<Record, Unchosen>> DataSet::chosen_record(const std::optional<Choice>& handed) {
    using Chosen = std::variant<Record, Unchosen>;
    NUMERIX_TRY_ASSIGN(const FolderLock lock, lock_for_reading(folder_));
    NUMERIX_TRY_ASSIGN(auto chosen, chosen_number(folder_, handed));
    if (const auto* unchosen = std::get_if<Unchosen>(&chosen)) {
        return Chosen{*unchosen};
    }
    const ChosenNumber& found = std::get<ChosenNumber>(chosen);
    const Record* record = carrying(found.records, found.number);
    if (record == nullptr) {
        return Chosen{no_record_carries(found.number)};
    }
    return Chosen{*record};
}

Status DataSet::write_solutions(std::string_view steps, std::string_view count) {
    NUMERIX_TRY_ASSIGN(const FolderLock lock, lock_for_change(folder_));
    NUMERIX_TRY(replace_whole(folder_ / data_file::solution, steps));
    return replace_whole(folder_ / data_file::solution_count, count);
}

}  // namespace numerix
