#include "lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

#include "data_folder.h"
#include "data_set.h"

namespace numerix {

namespace {

// How often a waiter tries again: flock cannot wait for a bounded time by itself.
constexpr std::chrono::milliseconds retry_interval{5};

FileError lock_error(const char* operation, const std::string& reason) {
    return FileError{lock_file_name, operation, reason};
}

// Whether the locked descriptor is still the file the folder names: the holder before may have
// removed it, and then the lock guards nothing.
bool still_named(int fd, const std::filesystem::path& file) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(file.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

uid_t owner_of(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? info.st_uid : ::getuid();
}

// The user whose lock file this program could not open (`reason`), in a folder it may write
// to: a lock file is its maker's alone, so another user's program holds it, or held it and was
// killed. Nothing when the folder itself keeps this program from making a lock file.
std::optional<uid_t> other_users_lock(const std::filesystem::path& file, int reason) {
    struct stat info {};
    if (reason != EACCES || ::lstat(file.c_str(), &info) != 0 || info.st_uid == ::getuid() ||
        ::access(file.parent_path().c_str(), W_OK | X_OK) != 0) {
        return std::nullopt;
    }
    return info.st_uid;
}

std::string in_use(const std::filesystem::path& folder, uid_t holder) {
    const std::string by =
        holder == ::getuid() ? "another program" : "a program of user " + user_name(holder);
    return "the data folder " + full_folder_name(folder) + " is in use by " + by;
}

// What a killed operation left: no operation is under way while this one holds the lock.
void remove_leftovers(const std::filesystem::path& folder) {
    for (const char* name : data_file::leftovers) {
        struct stat info {};
        const std::filesystem::path file = folder / name;
        if (::lstat(file.c_str(), &info) == 0) {
            (void)remove_file(file);
        }
    }
}

}  // namespace

Result<FolderLock> FolderLock::take(const std::filesystem::path& folder, Mode mode,
                                    std::chrono::milliseconds patience) {
    NUMERIX_TRY(refuse_shared_folder(folder));
    std::filesystem::path file = folder / lock_file_name;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        // O_NOFOLLOW: a symbolic link planted under the lock file's name is refused, not
        // followed to create or lock a file elsewhere.
        int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        uid_t holder = ::getuid();
        if (fd < 0) {
            const int reason = errno;
            const std::optional<uid_t> other_user = other_users_lock(file, reason);
            const bool unwritable = reason == EACCES || reason == EROFS;
            if (!other_user && unwritable && mode == Mode::reading) {
                return FolderLock({}, -1);
            }
            if (!other_user && unwritable) {
                NUMERIX_TRY(check_data_folder(folder));  // names the folder and why
            }
            if (!other_user) {
                return lock_error("cannot open", std::strerror(reason));
            }
            holder = *other_user;
        } else {
            int result;
            do {
                result = ::flock(fd, LOCK_EX | LOCK_NB);
            } while (result != 0 && errno == EINTR);
            if (result == 0 && still_named(fd, file)) {
                // The lock file names its holder to the programs of other users that wait on
                // it: root, the one user who can lock another's file, makes it its own.
                if (owner_of(fd) != ::getuid()) {
                    (void)::fchown(fd, ::getuid(), static_cast<gid_t>(-1));
                }
                remove_leftovers(folder);
                return FolderLock(std::move(file), fd);
            }
            const int reason = errno;
            holder = owner_of(fd);
            ::close(fd);
            if (result == 0) {
                continue;  // locked a file that was removed meanwhile: try the one there now
            }
            if (reason != EWOULDBLOCK) {
                return lock_error("cannot lock", std::strerror(reason));
            }
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return lock_error("cannot lock", in_use(folder, holder));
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
