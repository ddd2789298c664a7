/*
 * Carries a short text from a started program back to the process that started it. ReportFile
 * makes the in-memory file and gives its descriptor number for the command line;
 * SessionReport::open checks that number and swaps it for a copy of its own, tell writes to it,
 * and text reads the file from its start. Both classes own one descriptor, with -1 for none, and a
 * move leaves -1 behind so that a single owner closes it.
 */
#include "session_report.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "whole_number.h"

namespace numerix {

std::variant<SessionReport, std::string> SessionReport::open(std::string_view fd) {
    const std::optional<int> number = whole_number_in(fd, 0, std::numeric_limits<int>::max());
    if (!number) {
        return "--report-fd needs the number of an open descriptor, not " + std::string{fd};
    }
    const int given = *number;
    const int mode = ::fcntl(given, F_GETFL);
    if (mode < 0 || (mode & O_ACCMODE) == O_RDONLY) {
        return "--report-fd " + std::string{fd} + ": " +
               (mode < 0 ? std::strerror(errno) : "not open for writing");
    }
    // Takes the lowest free number from 3 up, so the copy cannot land on 0, 1 or 2 even when a
    // standard stream is closed.
    const int kept = ::fcntl(given, F_DUPFD_CLOEXEC, 3);
    if (kept < 0) {
        return "--report-fd " + std::string{fd} + ": " + std::strerror(errno);
    }
    if (given > 2) {
        ::close(given);
    }
    return SessionReport{kept};
}

std::optional<std::string> SessionReport::open_into(SessionReport& report, std::string_view fd) {
    auto opened = open(fd);
    if (auto* mistake = std::get_if<std::string>(&opened)) {
        return std::move(*mistake);
    }
    report = std::move(std::get<SessionReport>(opened));
    return std::nullopt;
}

SessionReport::SessionReport(SessionReport&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

SessionReport& SessionReport::operator=(SessionReport&& other) noexcept {
    // Without this test a move onto itself would close the descriptor and then keep its dead
    // number.
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

SessionReport::~SessionReport() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void SessionReport::tell(std::string_view text) const {
    while (fd_ >= 0 && !text.empty()) {
        const ssize_t written = ::write(fd_, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        // A write may take just part of the text; the next turn sends the rest.
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::optional<ReportFile> ReportFile::create(std::string& failure) {
    // Not closed on exec: the program it is for inherits it.
    const int fd = ::memfd_create("numerix-report", 0);
    if (fd < 0) {
        failure = std::strerror(errno);
        return std::nullopt;
    }
    return ReportFile{fd};
}

ReportFile::ReportFile(ReportFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ReportFile::~ReportFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::string ReportFile::text() const {
    // A few lines are all a program tells; more is cut off, so memory stays bounded.
    constexpr std::size_t longest_report = 64 * 1024;
    std::string text;
    char buffer[4096];
    for (off_t offset = 0; text.size() < longest_report;) {
        // The writer shares this file's position, which its writes have moved to the end; pread
        // goes by its own offset and leaves that position alone.
        const ssize_t got = ::pread(fd_, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
    return text;
}

}  // namespace numerix
