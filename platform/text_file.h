#pragma once
// Files of whole numbers as text: a reader that takes numbers as a stream whatever the lines, a
// line builder that knows its column for zone separators, and the file operations the data set
// is built from. Every operation returns a Result; a FileError names the file by its name in
// the data folder and says in plain words what went wrong.

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "result.h"

namespace numerix {

// Reads numbers in sequence whatever the lines. Blanks, commas and line ends before a number are
// skipped; a number ends at a blank, a comma or a line end; what separates it from the next one
// (or from the end of the file) is consumed with it, so at_end() is true once no number remains.
class NumberReader {
  public:
    // Reads the whole file: the data files are small, and a reader then sees one state of it.
    static Result<NumberReader> open(const std::filesystem::path& path);
    // A reader over text already in memory; `file_name` is what errors name.
    NumberReader(std::string file_name, std::string text);

    const std::string& file_name() const { return file_name_; }
    // The whole text, for a file read by lines.
    const std::string& text() const { return text_; }
    bool at_end() const { return position_ == text_.size(); }
    // The line on which the number read last begins, for errors about its value.
    int line_of_last_number() const { return last_line_; }
    // The next number. Reading past the end or text that is not a whole number is an error.
    Result<int> read_number();
    // Fills `numbers` with the next numbers, one unit named `unit` in errors ("record"): a stream
    // that ends before the unit's first number holds no unit, one that ends after it ends inside
    // a unit.
    Status read_unit(std::span<int> numbers, std::string_view unit);

  private:
    void skip_separators();
    // The token from `start` to the reading position, quoted short and safe for a terminal,
    // and its line, for an error.
    std::string describe_token(std::size_t start) const;

    std::string file_name_;
    std::string text_;
    std::size_t position_ = 0;
    int line_ = 1;
    int last_line_ = 1;
};

// One or more lines of numbers, built in the exact bytes of the data files.
class LineWriter {
  public:
    LineWriter() = default;
    // Room for `expected_size` characters, so building a unit allocates once.
    explicit LineWriter(std::size_t expected_size) { text_.reserve(expected_size); }

    LineWriter& padded(long number);
    LineWriter& compact(long number);
    LineWriter& comma();
    LineWriter& zone();      // blanks to the start of the next 14-column print zone
    LineWriter& end_line();  // CR LF

    const std::string& text() const { return text_; }

  private:
    std::string text_;
    std::size_t line_start_ = 0;
};

// A file open for writing. Writes go straight to the file; close() reports what the system
// reports, and the destructor closes a file left open without a word.
class OutputFile {
  public:
    // A new empty file, made fresh: whatever has that name first (a stale file, a symbolic link)
    // is removed, never its target, and the file is created exclusively without following a
    // link, so what is written lands in this file and nowhere else. Its mode is 0666 less the
    // umask, as any file the suite makes.
    static Result<OutputFile> create(const std::filesystem::path& path);
    // Appends to the file, creating it when missing.
    static Result<OutputFile> append(const std::filesystem::path& path);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    Status write(std::string_view text);
    // Flushes the file's contents to the disk (fsync).
    Status flush_to_disk();
    // Writes `text` at the end, on a line of its own, and flushes it to the disk, whole or not at
    // all: a file whose last line has no line end gets one first, in the same write, so that
    // line stays as it was; a write or flush that fails part way (a full disk) is cut back off,
    // so the file keeps exactly the units it had and never ends inside a half-written one.
    Status append_whole(std::string_view text);
    Status close();

  private:
    OutputFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
    static Result<OutputFile> open(const std::filesystem::path& path, int flags,
                                   const char* operation);

    std::filesystem::path path_;
    int fd_ = -1;
};

// Renames `from` over `to` in one step: `to` is never missing.
Status rename_file(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes a file; a missing one is an error.
Status remove_file(const std::filesystem::path& path);
// Flushes a folder's entries to the disk, so a rename in it survives a crash.
Status flush_folder_to_disk(const std::filesystem::path& folder);

// Test seam for crash safety and durability: when set, called before every step that changes a
// file on disk. A test's child process may end itself there to show what a crash at that step
// leaves behind; a test may log the steps to show that each is flushed to disk in its turn.
enum class FileStep {
    create,        // a new file made by OutputFile::create
    write,         // one write to the file
    flush,         // the file's contents flushed to the disk
    rename,        // the file renamed to `to`
    remove,        // the file removed
    flush_folder,  // the folder `path` flushed to the disk
};
// `path` is the file the step is on (the folder for flush_folder); `to` is a rename's new name
// and empty for every other step.
using FileStepHook = void (*)(FileStep step, const std::filesystem::path& path,
                              const std::filesystem::path& to);
void set_file_step_hook(FileStepHook hook);

}  // namespace numerix
