/*
 * Checks a Record's text form in both directions: what record_text writes in layouts a and b, and
 * what DataSet and NumberReader make of such text. The writing tests compare whole strings, blanks
 * and line ends included, so sample() and the hand-written lines have to change together. The
 * reading tests go the other way and compare Record values, with sample() again as the expected
 * result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_set.h"
#include "data_fixture.h"

namespace numerix {
namespace {

// The last line gets its CR LF too, so a text that stops short of its final line end does not
// match.
std::string lines(const std::vector<const char*>& each) {
    std::string text;
    for (const char* line : each) {
        text += std::string(line) + "\r\n";
    }
    return text;
}

// Digits, values, a table with a negative and a seven-digit number, and a record number.
Record sample() {
    Record record;
    record.digits = {3, 5, 7};
    record.values = {25, 100, 1, 2, 10, 75, 0, 0, 0, 0, 0};
    record.table = {{{1, -2, 3, 4, 5}, {0, 0, 0, 0, 0}, {1234567, 0, 0, 0, 9}}};
    record.number = 42;
    return record;
}

// One line for the three digits and eleven for the values: the twelve lines that both layouts
// share before the table.
const std::vector<const char*> sample_head = {
    " 3             5             7 ",
    " 25 ",
    " 100 ",
    " 1 ",
    " 2 ",
    " 10 ",
    " 75 ",
    " 0 ",
    " 0 ",
    " 0 ",
    " 0 ",
    " 0 ",
};

// An item is a sign or blank, the number and a blank, padded to 14 characters unless it is the
// last. So -2 starts where the blank before a positive number would stand, and 1234567 still fits
// its zone.
TEST(RecordText, layout_a_puts_digits_and_table_rows_in_print_zones) {
    std::vector<const char*> expected = sample_head;
    expected.insert(expected.end(),
                    {
                        " 1            -2             3             4             5 ",
                        " 0             0             0             0             0 ",
                        " 1234567       0             0             0             9 ",
                        " 42 ",
                    });
    EXPECT_EQ(record_text(sample(), Layout::a), lines(expected));
}

// Row by row, the 3 x 5 table gives fifteen lines, and the record number 42 follows as the
// sixteenth.
TEST(RecordText, layout_b_puts_the_fifteen_table_numbers_one_a_line) {
    std::vector<const char*> expected = sample_head;
    expected.insert(expected.end(), {" 1 ", "-2 ", " 3 ", " 4 ", " 5 ", " 0 ", " 0 ", " 0 ", " 0 ",
                                     " 0 ", " 1234567 ", " 0 ", " 0 ", " 0 ", " 9 ", " 42 "});
    EXPECT_EQ(record_text(sample(), Layout::b), lines(expected));
}

// Sixteen is 1 line of digits, 11 of values, 3 table rows and 1 record number.
TEST(RecordText, placeholder_is_sixteen_lines_of_zeros) {
    const char* zeros3 = " 0             0             0 ";
    const char* zeros5 = " 0             0             0             0             0 ";
    std::vector<const char*> expected = {zeros3};
    expected.insert(expected.end(), 11, " 0 ");
    expected.insert(expected.end(), {zeros5, zeros5, zeros5, " 0 "});
    EXPECT_EQ(record_text(Record{}, Layout::a), lines(expected));
    // Two full zones of 14 and a last item of 3 unpadded characters: 14 + 14 + 3 = 31.
    EXPECT_EQ(std::string(zeros3).size(), 31u);
}

TEST(RecordReading, mixed_layouts_read_as_the_same_records) {
    testing::TempFolder folder;
    Record second = fixture::numbered(2, {9, 8, 7});
    second.table[1] = {-1, 0, 30, 0, 5};
    folder.write("chi.dat", testing::records_text({{sample(), Layout::b},
                                                   {second, Layout::a},
                                                   {fixture::numbered(5), Layout::b}}));
    Result<std::vector<Record>> records = DataSet(folder.path()).records();
    ASSERT_TRUE(records) << records.error().describe();
    // The expected list opens with an empty Record that is not among the three given above, so
    // sample() sits at index 1.
    EXPECT_EQ(*records, (std::vector<Record>{Record{}, sample(), second, fixture::numbered(5)}));
}

TEST(RecordReading, numbers_read_whatever_the_lines) {
    // Thirty numbers as another writer might have laid them out: all on one line, joined by
    // commas, and then spread over lines with extra blanks.
    std::string one_line =
        "3,5,7,25,100,1,2,10,75,0,0,0,0,0,1,-2,3,4,5,0,0,0,0,0,1234567,0,0,0,9,42\r\n";
    std::string spread =
        "3 5\r\n7\r\n25 100 1 2 10 75 0 0 0 0 0\r\n 1 -2 3 4 5 0 0 0 0 0 1234567 0 0 0 9 \r\n42";
    // The CR LF that ends one_line keeps its 42 apart from the 3 that opens spread. The second
    // record ends at the end of the text, with no line end after its 42.
    NumberReader reader("chi.dat", one_line + spread);
    Result<Record> first = read_record(reader);
    Result<Record> again = read_record(reader);
    ASSERT_TRUE(first && again);
    EXPECT_EQ(*first, sample());
    EXPECT_EQ(*again, sample());
    // Two reads of thirty numbers (3 + 11 + 15 + 1) must use up the text exactly.
    EXPECT_TRUE(reader.at_end());
}

}  // namespace
}  // namespace numerix
