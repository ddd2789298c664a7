#include "text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "number_text.h"

namespace numerix {

namespace {

FileStepHook file_step_hook = nullptr;

void before_file_step(FileStep step, const std::filesystem::path& path,
                      const std::filesystem::path& to = {}) {
    if (file_step_hook != nullptr) {
        file_step_hook(step, path, to);
    }
}

std::string name_of(const std::filesystem::path& path) {
    return path.filename().string();
}

FileError system_error(const std::filesystem::path& path, const char* operation) {
    return FileError{name_of(path), operation, std::strerror(errno)};
}

bool is_separator(char c) {
    return c == ' ' || c == ',' || c == '\r' || c == '\n';
}

// How much of an offending token an error quotes: a line of a hundred million digits stays a
// one-line message.
constexpr std::size_t quoted_token_characters = 20;

// `token` in double quotes, cut after `quoted_token_characters` with "..." and with every byte
// that is not printable ASCII written as \xHH, so a file's contents cannot send escape sequences
// to the terminal. A tab is left as it is: it only moves to the next column.
std::string quoted(std::string_view token) {
    constexpr char hex_digits[] = "0123456789ABCDEF";
    std::string text = "\"";
    for (const char c : token.substr(0, quoted_token_characters)) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') || c == '\t') {
            text += c;
        } else {
            text.append("\\x").append(1, hex_digits[byte >> 4]).append(1, hex_digits[byte & 0xF]);
        }
    }
    if (token.size() > quoted_token_characters) {
        text += "...";
    }
    return text += '"';
}

}  // namespace

void set_file_step_hook(FileStepHook hook) {
    file_step_hook = hook;
}

Result<NumberReader> NumberReader::open(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return system_error(path, "cannot open");
    }
    // The whole file in one piece, read straight into the text.
    std::string text;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && status.st_size > 0) {
        text.reserve(static_cast<std::size_t>(status.st_size));
    }
    char buffer[16384];
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            FileError error = system_error(path, "cannot read");
            ::close(fd);
            return error;
        }
        if (count == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return NumberReader(name_of(path), std::move(text));
}

NumberReader::NumberReader(std::string file_name, std::string text)
    : file_name_(std::move(file_name)), text_(std::move(text)) {
    skip_separators();
}

void NumberReader::skip_separators() {
    while (position_ < text_.size() && is_separator(text_[position_])) {
        if (text_[position_] == '\n') {
            ++line_;
        }
        ++position_;
    }
}

std::string NumberReader::describe_token(std::size_t start) const {
    return quoted(std::string_view(text_).substr(start, position_ - start))
        .append(" on line ")
        .append(std::to_string(line_));
}

Result<int> NumberReader::read_number() {
    if (at_end()) {
        return FileError{file_name_, "cannot read", "no number left: the file ends here"};
    }
    // One pass over the token: its digits, whether anything else is in it, and its value
    // while that can still fit.
    std::size_t start = position_;
    last_line_ = line_;
    bool negative = text_[position_] == '-';
    if (negative || text_[position_] == '+') {
        ++position_;
    }
    constexpr long long limit = -static_cast<long long>(std::numeric_limits<int>::min());
    long long magnitude = 0;
    bool digits = false;
    bool whole = true;
    for (; position_ < text_.size() && !is_separator(text_[position_]); ++position_) {
        char c = text_[position_];
        if (c < '0' || c > '9') {
            whole = false;
        } else {
            digits = true;
            magnitude = std::min(magnitude * 10 + (c - '0'), limit + 1);
        }
    }
    if (!digits || !whole) {
        return FileError{file_name_, "cannot read",
                         describe_token(start) + " is not a whole number"};
    }
    long long value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return FileError{file_name_, "cannot read", describe_token(start) + " is too large"};
    }
    int number = static_cast<int>(value);
    skip_separators();
    return number;
}

Status NumberReader::read_unit(std::span<int> numbers, std::string_view unit) {
    if (at_end()) {
        return FileError{file_name_, "cannot read", std::string("the file holds no ").append(unit)};
    }
    for (int& number : numbers) {
        if (at_end()) {
            return FileError{file_name_, "cannot read",
                             std::string("the file ends inside a ").append(unit)};
        }
        NUMERIX_TRY_ASSIGN(int next, read_number());
        number = next;
    }
    return success();
}

LineWriter& LineWriter::padded(long number) {
    append_padded_form(text_, number);
    return *this;
}

LineWriter& LineWriter::compact(long number) {
    append_compact_form(text_, number);
    return *this;
}

LineWriter& LineWriter::comma() {
    text_ += ',';
    return *this;
}

LineWriter& LineWriter::zone() {
    text_.append(zone_separator_width(text_.size() - line_start_), ' ');
    return *this;
}

LineWriter& LineWriter::end_line() {
    text_ += line_end;
    line_start_ = text_.size();
    return *this;
}

Result<OutputFile> OutputFile::open(const std::filesystem::path& path, int flags,
                                    const char* operation) {
    int fd = ::open(path.c_str(), O_CREAT | O_CLOEXEC | flags, 0666);
    if (fd < 0) {
        return system_error(path, operation);
    }
    return OutputFile(path, fd);
}

Result<OutputFile> OutputFile::create(const std::filesystem::path& path) {
    // unlink removes a symbolic link itself, never what it leads to; and should another one
    // be planted between the two calls, the exclusive creation fails instead of following it.
    struct stat stale {};
    if (::lstat(path.c_str(), &stale) == 0) {
        before_file_step(FileStep::remove, path);
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            return system_error(path, "cannot remove the stale file");
        }
    }
    before_file_step(FileStep::create, path);
    return open(path, O_WRONLY | O_EXCL | O_NOFOLLOW, "cannot create");
}

Result<OutputFile> OutputFile::append(const std::filesystem::path& path) {
    // Read as well as written: append_whole looks at the last byte.
    return open(path, O_RDWR | O_APPEND, "cannot open for appending");
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

Status OutputFile::write(std::string_view text) {
    while (!text.empty()) {
        before_file_step(FileStep::write, path_);
        ssize_t count = ::write(fd_, text.data(), text.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return system_error(path_, "cannot write");
        }
        text.remove_prefix(static_cast<std::size_t>(count));
    }
    return success();
}

Status OutputFile::flush_to_disk() {
    before_file_step(FileStep::flush, path_);
    if (::fsync(fd_) != 0) {
        return system_error(path_, "cannot flush to disk");
    }
    return success();
}

Status OutputFile::append_whole(std::string_view text) {
    const off_t size_before = ::lseek(fd_, 0, SEEK_END);
    if (size_before < 0) {
        return system_error(path_, "cannot write");
    }
    // A last line without its line end (cut short by hand, or by another program) gets one
    // first, or the text would run on from that line and change its last number.
    char last = '\n';
    if (size_before > 0 && ::pread(fd_, &last, 1, size_before - 1) != 1) {
        return system_error(path_, "cannot read");
    }
    const char* separator = last == '\n' ? "" : last == '\r' ? "\n" : line_end;
    Status written = write(std::string(separator).append(text));
    if (written.ok()) {
        written = flush_to_disk();
    }
    if (!written.ok() && ::ftruncate(fd_, size_before) == 0) {
        (void)::fsync(fd_);
    }
    return written;
}

Status OutputFile::close() {
    int fd = std::exchange(fd_, -1);
    if (fd < 0) {
        return success();
    }
    // The descriptor is gone after close() even when it fails, so it is never retried.
    if (::close(fd) != 0) {
        return system_error(path_, "cannot close");
    }
    return success();
}

Status rename_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    before_file_step(FileStep::rename, from, to);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return FileError{name_of(to), std::string("cannot replace it with ").append(name_of(from)),
                         std::strerror(errno)};
    }
    return success();
}

Status remove_file(const std::filesystem::path& path) {
    before_file_step(FileStep::remove, path);
    if (::unlink(path.c_str()) != 0) {
        return system_error(path, "cannot delete");
    }
    return success();
}

Status flush_folder_to_disk(const std::filesystem::path& folder) {
    before_file_step(FileStep::flush_folder, folder);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return system_error(folder, "cannot open the folder");
    }
    if (::fsync(fd) != 0) {
        FileError error = system_error(folder, "cannot flush the folder to disk");
        ::close(fd);
        return error;
    }
    ::close(fd);
    return success();
}

}  // namespace numerix
