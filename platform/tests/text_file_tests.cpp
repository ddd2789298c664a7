/*
 * Checks the reading and writing of number files. NumberReader is mostly given its text directly,
 * so parsing, line counting and error messages are tested without a disk; LineWriter is checked by
 * the text it builds. The last test goes through real files in a temporary folder and covers
 * creating, appending, deleting and the errors for missing paths. Two helpers read a text to its
 * end, one collecting the numbers and the other returning the first error.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "testing/temp_folder.h"

namespace numerix {
namespace {

// Reads until at_end(), which turns true once only separators are left. The break is needed: a
// failed read stops at the separator behind the bad token without skipping it, so with more text
// to come each further read would fail at the same place and the loop would not end.
std::vector<int> read_all(NumberReader& reader) {
    std::vector<int> numbers;
    while (!reader.at_end()) {
        Result<int> number = reader.read_number();
        if (!number) {
            ADD_FAILURE() << number.error().describe();
            break;
        }
        numbers.push_back(*number);
    }
    return numbers;
}

// The error that reading all of `text` runs into, if any.
std::optional<FileError> first_error(const std::string& file_name, const std::string& text) {
    NumberReader reader(file_name, text);
    while (!reader.at_end()) {
        // The number is dropped; an error leaves the function here as the optional's value.
        NUMERIX_TRY(reader.read_number());
    }
    return std::nullopt;
}

TEST(NumberReader, takes_numbers_in_sequence_whatever_the_lines) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<int> numbers;
    };
    // Blanks, commas, carriage returns and line feeds all separate, and a run of them counts as
    // one separator. Empty lines and wide gaps therefore yield no numbers, and "1,7" reads as 1
    // and 7.
    const Case cases[] = {
        {"compact line", "1000\r\n", {1000}},
        {"padded line", " 3 \r\n", {3}},
        {"joined by a comma", "1,7\r\n", {1, 7}},
        {"zone separated", " 0             0 \r\n", {0, 0}},
        {"compact and padded lines mixed", "1000\r\n 3 \r\n7\r\n 3 \r\n", {1000, 3, 7, 3}},
        {"signs", "-12 \r\n+5\r\n", {-12, 5}},
        {"several numbers on several lines", " 1  2 \r\n3,4\r\n\r\n 5\r\n", {1, 2, 3, 4, 5}},
        {"no line end after the last number", "5", {5}},
        {"plain line feeds", "1\n2\n", {1, 2}},
        {"blank lines after the last number", "1\r\n\r\n  \r\n", {1}},
        {"nothing", "", {}},
        {"only blanks and line ends", " \r\n\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NumberReader reader("f.dat", c.text);
        EXPECT_EQ(read_all(reader), c.numbers);
        // This holds for texts without a number too, because the constructor already skips leading
        // separators.
        EXPECT_TRUE(reader.at_end());
    }
}

TEST(NumberReader, end_of_file_is_true_right_after_the_last_number) {
    NumberReader reader("f.dat", " 1 \r\n 2 \r\n");
    ASSERT_EQ(*reader.read_number(), 1);
    EXPECT_FALSE(reader.at_end());
    ASSERT_EQ(*reader.read_number(), 2);
    // Reading the 2 also consumed the " \r\n" behind it, so a loop on at_end() does not try one
    // read too many.
    EXPECT_TRUE(reader.at_end());
    Result<int> past = reader.read_number();
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().describe(), "f.dat: cannot read: no number left: the file ends here");
}

TEST(NumberReader, text_that_is_not_a_whole_number_is_an_error_naming_it) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // A token runs to the next separator and is judged as a whole, so "1e3" is refused rather than
    // read as 1. A tab is no separator and becomes part of its token. The value is held at
    // 2147483649 while digits go on, one more than the largest magnitude an int can have, so
    // 99999999999 is out of range without overflowing.
    const Case cases[] = {
        {"1\r\n1.5\r\n", "\"1.5\" on line 2 is not a whole number"},
        {"abc", "\"abc\" on line 1 is not a whole number"},
        {"1\r\n2\r\n12a\r\n", "\"12a\" on line 3 is not a whole number"},
        {"-", "\"-\" on line 1 is not a whole number"},
        {"+-5", "\"+-5\" on line 1 is not a whole number"},
        {"1e3", "\"1e3\" on line 1 is not a whole number"},
        {"\t7", "\"\t7\" on line 1 is not a whole number"},
        {"99999999999", "\"99999999999\" on line 1 is too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<FileError> error = first_error("chi.dat", c.text);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->file, "chi.dat");
        EXPECT_EQ(error->reason, c.reason);
    }
}

TEST(NumberReader, an_error_quotes_twenty_characters_at_most_with_anything_unprintable_escaped) {
    struct Case {
        const char* what;
        // A std::string, since a plain pointer would lose what follows a NUL byte.
        std::string text;
        const char* reason;
    };
    // The limit counts bytes of the token before escaping. The terminal sequence has 14 bytes and
    // is quoted in full, although its three escapes make it 23 characters long. Nineteen digits
    // and a letter are exactly twenty, so no "..." follows.
    const Case cases[] = {
        {"a line of a hundred thousand digits", std::string(100000, '7'),
         "\"77777777777777777777...\" on line 1 is too large"},
        {"a long word", "1\r\n" + std::string(30, 'x') + "\r\n",
         "\"xxxxxxxxxxxxxxxxxxxx...\" on line 2 is not a whole number"},
        {"exactly twenty characters", std::string(19, '1') + "a",
         "\"1111111111111111111a\" on line 1 is not a whole number"},
        {"a terminal escape sequence", "\x1b]0;title\x07\x1b[2J",
         "\"\\x1B]0;title\\x07\\x1B[2J\" on line 1 is not a whole number"},
        {"bytes beyond ASCII", "4\xC3\xA9", "\"4\\xC3\\xA9\" on line 1 is not a whole number"},
        {"a quote and a backslash", "1\"\\", "\"1\\x22\\x5C\" on line 1 is not a whole number"},
        {"a NUL byte", std::string("5\0", 2), "\"5\\x00\" on line 1 is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<FileError> error = first_error("fisup.dat", c.text);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->reason, c.reason);
    }
}

TEST(NumberReader, the_line_of_the_last_number_is_where_it_begins) {
    NumberReader reader("chi.dat", " 1 \r\n\r\n 2 \r\n3");
    ASSERT_TRUE(reader.read_number());
    EXPECT_EQ(reader.line_of_last_number(), 1);
    ASSERT_TRUE(reader.read_number());
    EXPECT_EQ(reader.line_of_last_number(), 3);
    ASSERT_TRUE(reader.read_number());
    EXPECT_EQ(reader.line_of_last_number(), 4);
}

TEST(NumberReader, read_unit_tells_an_empty_file_from_one_cut_short) {
    std::array<int, 2> pair{};
    NumberReader empty("ouv.dat", "\r\n");
    Status none = empty.read_unit(pair, "pair of numbers");
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().describe(), "ouv.dat: cannot read: the file holds no pair of numbers");

    // The 1 is stored in pair[0] before the end is noticed, so after an error the numbers may be
    // partly overwritten and must not be used.
    NumberReader short_one("ouv.dat", "1\r\n");
    Status cut = short_one.read_unit(pair, "pair of numbers");
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.error().describe(),
              "ouv.dat: cannot read: the file ends inside a pair of numbers");

    NumberReader whole("ouv.dat", "1,7\r\n");
    ASSERT_TRUE(whole.read_unit(pair, "pair of numbers"));
    EXPECT_EQ(pair, (std::array<int, 2>{1, 7}));
}

TEST(LineWriter, zones_count_from_the_start_of_each_line) {
    LineWriter lines;
    lines.padded(0)
        .zone()
        .padded(-2)
        .end_line()
        .padded(1)
        .zone()
        .compact(5)
        .comma()
        .compact(6)
        .end_line();
    // " 0 " takes three characters and the zone adds eleven blanks, so -2 starts after 14. The
    // second line gets the same eleven because end_line() resets where counting starts.
    EXPECT_EQ(lines.text(), " 0            -2 \r\n 1            5,6\r\n");
}

TEST(TextFiles, create_replaces_append_adds_and_a_missing_file_is_named) {
    testing::TempFolder folder;
    // Longer than what is written next, so remains of the old contents would show up.
    folder.write("f.dat", "old contents\r\n");
    {
        Result<OutputFile> file = OutputFile::create(folder / "f.dat");
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->write(" 1 \r\n"));
        ASSERT_TRUE(file->close());
    }
    {
        Result<OutputFile> file = OutputFile::append(folder / "f.dat");
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->write("2\r\n"));
        // There is no close() here: the destructor closes the descriptor at the end of the block,
        // before the file is read back.
        ASSERT_TRUE(file->flush_to_disk());
    }
    EXPECT_EQ(folder.read("f.dat"), " 1 \r\n2\r\n");

    // Appending creates a file that does not exist yet.
    Result<OutputFile> appended = OutputFile::append(folder / "new.dat");
    ASSERT_TRUE(appended);
    EXPECT_TRUE(folder.contains("new.dat"));

    Result<NumberReader> missing = NumberReader::open(folder / "gone.dat");
    ASSERT_FALSE(missing);
    // Messages carry the file name without its folder, so they do not depend on where the
    // temporary folder lies.
    EXPECT_EQ(missing.error().describe(), "gone.dat: cannot open: No such file or directory");

    Status removed = remove_file(folder / "gone.dat");
    ASSERT_FALSE(removed);
    EXPECT_EQ(removed.error().describe(), "gone.dat: cannot delete: No such file or directory");

    // Creating makes the file but not its folder. No old file is found to remove, so the error
    // comes from the creation step.
    Result<OutputFile> uncreatable = OutputFile::create(folder / "no-folder" / "f.dat");
    ASSERT_FALSE(uncreatable);
    EXPECT_EQ(uncreatable.error().describe(), "f.dat: cannot create: No such file or directory");
}

}  // namespace
}  // namespace numerix
