#include "text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <utility>

#include "number_text.h"

namespace numerix {

namespace {

FileStepHook file_step_hook = nullptr;

void before_file_step() {
    if (file_step_hook != nullptr) {
        file_step_hook();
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

}  // namespace

void set_file_step_hook(FileStepHook hook) {
    file_step_hook = hook;
}

Result<NumberReader> NumberReader::open(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return system_error(path, "cannot open");
    }
    std::string text;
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

Result<int> NumberReader::read_number() {
    if (at_end()) {
        return FileError{file_name_, "cannot read", "no number left: the file ends here"};
    }
    std::size_t start = position_;
    while (position_ < text_.size() && !is_separator(text_[position_])) {
        ++position_;
    }
    std::string_view token(text_.data() + start, position_ - start);
    std::string_view digits = token;
    bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        digits.remove_prefix(1);
    }
    auto where = [&] { return "\"" + std::string(token) + "\" on line " + std::to_string(line_); };
    bool all_digits = !digits.empty() && std::all_of(digits.begin(), digits.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
    if (!all_digits) {
        return FileError{file_name_, "cannot read", where() + " is not a whole number"};
    }
    long long magnitude = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    long long value = negative ? -magnitude : magnitude;
    if (error != std::errc{} || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
        return FileError{file_name_, "cannot read", where() + " is too large"};
    }
    int number = static_cast<int>(value);
    skip_separators();
    return number;
}

Result<std::vector<int>> NumberReader::read_unit(std::size_t count, std::string_view unit) {
    if (at_end()) {
        return FileError{file_name_, "cannot read", "the file holds no " + std::string(unit)};
    }
    std::vector<int> numbers;
    numbers.reserve(count);
    while (numbers.size() < count) {
        if (at_end()) {
            return FileError{file_name_, "cannot read",
                             "the file ends inside a " + std::string(unit)};
        }
        Result<int> number = read_number();
        if (!number) {
            return number.error();
        }
        numbers.push_back(*number);
    }
    return numbers;
}

LineWriter& LineWriter::padded(long number) {
    text_ += padded_form(number);
    return *this;
}

LineWriter& LineWriter::compact(long number) {
    text_ += compact_form(number);
    return *this;
}

LineWriter& LineWriter::comma() {
    text_ += ',';
    return *this;
}

LineWriter& LineWriter::zone() {
    text_ += zone_separator(text_.size() - line_start_);
    return *this;
}

LineWriter& LineWriter::end_line() {
    text_ += line_end;
    line_start_ = text_.size();
    return *this;
}

Result<OutputFile> OutputFile::open(const std::filesystem::path& path, int flags,
                                    const char* operation) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666);
    if (fd < 0) {
        return system_error(path, operation);
    }
    return OutputFile(path, fd);
}

Result<OutputFile> OutputFile::create(const std::filesystem::path& path) {
    before_file_step();
    return open(path, O_TRUNC, "cannot create");
}

Result<OutputFile> OutputFile::append(const std::filesystem::path& path) {
    return open(path, O_APPEND, "cannot open for appending");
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
        before_file_step();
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
    before_file_step();
    if (::fsync(fd_) != 0) {
        return system_error(path_, "cannot flush to disk");
    }
    return success();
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
    before_file_step();
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return FileError{name_of(to), "cannot replace it with " + name_of(from),
                         std::strerror(errno)};
    }
    return success();
}

Status remove_file(const std::filesystem::path& path) {
    before_file_step();
    if (::unlink(path.c_str()) != 0) {
        return system_error(path, "cannot delete");
    }
    return success();
}

Status flush_folder_to_disk(const std::filesystem::path& folder) {
    before_file_step();
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return system_error(folder, "cannot open the folder");
    }
    int result = ::fsync(fd);
    FileError error = system_error(folder, "cannot flush the folder to disk");
    ::close(fd);
    if (result != 0) {
        return error;
    }
    return success();
}

}  // namespace numerix
