#include "lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace numerix {

namespace {

// How often a waiter tries again: flock cannot wait for a bounded time by itself.
constexpr std::chrono::milliseconds retry_interval{5};

FileError lock_error(const char* operation, const std::string& reason) {
    return FileError{lock_file_name, operation, reason};
}

// The folder in full, as a person finds it again: the programs run inside it and call it ".".
std::string full_name(const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    return error ? folder.string() : (absolute / "").lexically_normal().parent_path().string();
}

// Whether the locked descriptor is still the file the folder names: the holder before may have
// removed it, and then the lock guards nothing.
bool still_named(int fd, const std::filesystem::path& file) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(file.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

Result<FolderLock> FolderLock::take(const std::filesystem::path& folder, Mode mode,
                                    std::chrono::milliseconds patience) {
    std::filesystem::path file = folder / lock_file_name;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        // O_NOFOLLOW: a symbolic link planted under the lock file's name is refused, not
        // followed to create or lock a file elsewhere.
        int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (mode == Mode::reading && (errno == EACCES || errno == EROFS)) {
                return FolderLock({}, -1);
            }
            return lock_error("cannot open", std::strerror(errno));
        }
        int result;
        do {
            result = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (result != 0 && errno == EINTR);
        if (result == 0 && still_named(fd, file)) {
            return FolderLock(std::move(file), fd);
        }
        const int reason = errno;
        ::close(fd);
        if (result == 0) {
            continue;  // locked a file that was removed meanwhile: try the one there now
        }
        if (reason != EWOULDBLOCK) {
            return lock_error("cannot lock", std::strerror(reason));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return lock_error("cannot lock", "the data folder " + full_name(folder) +
                                                 " is in use by another program");
        }
        std::this_thread::sleep_for(retry_interval);
    }
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : file_(std::move(other.file_)), fd_(std::exchange(other.fd_, -1)) {}

FolderLock::~FolderLock() {
    // Removed while still held, so no one can lock it after this and believe it current.
    if (fd_ >= 0) {
        ::unlink(file_.c_str());
        ::close(fd_);
    }
}

}  // namespace numerix
