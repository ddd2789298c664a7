#pragma once
// A Record: one saved draw, the unit of "chi.dat". 30 whole numbers: digit 1 to digit 3, value 1
// to value 11, a table of 3 rows by 5 numbers, and the record number (0 for the placeholder that
// "chi.dat" always begins with, otherwise 1 to 999).

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/result.h"
#include "platform/text_file.h"

namespace numerix {

struct Record {
    std::array<int, 3> digits{};
    std::array<int, 11> values{};
    std::array<std::array<int, 5>, 3> table{};
    int number = 0;

    bool operator==(const Record&) const = default;
};

// The two line layouts of a Record in "chi.dat", both in padded form with CR LF line ends.
//   A (16 lines): the digits in 14-column zones; values 1 to 11 one a line; the table a row a
//                 line in zones; the record number.
//   B (28 lines, as entry appends): the same but the fifteen table numbers one a line.
enum class Layout { a, b };

std::string record_text(const Record& record, Layout layout);

// The next Record from the stream: 30 numbers whatever the lines. A stream that ends before the
// first of them holds no record; one that ends after it ends inside a record. Both are errors.
Result<Record> read_record(NumberReader& reader);

// The Records of a "chi.dat" stream in file order, each handed to `visit` until it returns false
// or the stream ends. Each record number is checked: the first Record (the placeholder) carries
// 0 to 999, every other one 1 to 999; any other number is a damaged file, reported with its
// line. The stream holds at least one Record.
Status for_each_record(NumberReader& reader, const std::function<bool(const Record&)>& visit);
// Every Record of the stream, checked the same way.
Result<std::vector<Record>> read_records(NumberReader& reader);

constexpr int highest_record_number = 999;
constexpr int end_marker = 1000;  // the last entry of "fisup.dat", never a record number

}  // namespace numerix
