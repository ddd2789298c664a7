/*
 * Turns Records into text and back. Writing follows one of two line layouts, while reading takes
 * 30 numbers in order wherever the lines break, so both layouts read alike. read_records gathers
 * through for_each_record, which checks the number of each Record it gets from read_record.
 */
#include "record.h"

namespace numerix {

namespace {

// Numbers with zone separators between them, one line.
template <std::size_t count>
void zoned_line(LineWriter& line, const std::array<int, count>& numbers) {
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            line.zone();
        }
        line.padded(numbers[i]);
    }
    line.end_line();
}

}  // namespace

std::string record_text(const Record& record, Layout layout) {
    LineWriter lines(512);
    zoned_line(lines, record.digits);
    for (int value : record.values) {
        lines.padded(value).end_line();
    }
    for (const auto& row : record.table) {
        // Only the table differs: 1 + 11 + 3 + 1 lines make 16 in layout A, and 1 + 11 + 15 + 1
        // make 28 in B.
        if (layout == Layout::a) {
            zoned_line(lines, row);
        } else {
            for (int number : row) {
                lines.padded(number).end_line();
            }
        }
    }
    lines.padded(record.number).end_line();
    return lines.text();
}

Result<Record> read_record(NumberReader& reader) {
    // 3 digits, 11 values, 15 table numbers and the record number. They are handed out below in
    // the order record_text writes them, so a change to one order needs the same change in the
    // other.
    std::array<int, 30> numbers;
    NUMERIX_TRY(reader.read_unit(numbers, "record"));
    auto next = numbers.begin();
    Record record;
    for (int& digit : record.digits) {
        digit = *next++;
    }
    for (int& value : record.values) {
        value = *next++;
    }
    for (auto& row : record.table) {
        for (int& number : row) {
            number = *next++;
        }
    }
    record.number = *next;
    return record;
}

Status for_each_record(NumberReader& reader, const std::function<bool(const Record&)>& visit) {
    int lowest = 0;
    // Reading comes before the test for the end, so an empty stream gives read_record's error and
    // not a success without Records.
    do {
        NUMERIX_TRY_ASSIGN(Record record, read_record(reader));
        if (record.number < lowest || record.number > highest_record_number) {
            return FileError{reader.file_name(), "cannot read",
                             "record number " + std::to_string(record.number) + " on line " +
                                 std::to_string(reader.line_of_last_number()) + " is not " +
                                 std::to_string(lowest) + " to " +
                                 std::to_string(highest_record_number)};
        }
        // From the second Record on, 0 is refused.
        lowest = 1;
        // Stopping early is a success, and the Records after this one stay unread and unchecked.
        if (!visit(record)) {
            break;
        }
    } while (!reader.at_end());
    return success();
}

Result<std::vector<Record>> read_records(NumberReader& reader) {
    std::vector<Record> records;
    // Room for a full file at once: a rewrite of 999 Records then copies none.
    records.reserve(highest_record_number + 1);
    NUMERIX_TRY(for_each_record(reader, [&records](const Record& record) {
        records.push_back(record);
        return true;
    }));
    return records;
}

}  // namespace numerix
