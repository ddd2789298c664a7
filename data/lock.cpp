#include "lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace numerix {

Result<FolderLock> FolderLock::take(const std::filesystem::path& folder, Mode mode) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return FileError{folder.string(), "cannot open the data folder", std::strerror(errno)};
    }
    int operation = mode == Mode::exclusive ? LOCK_EX : LOCK_SH;
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        FileError error{folder.string(), "cannot lock the data folder", std::strerror(errno)};
        ::close(fd);
        return error;
    }
    return FolderLock(fd);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock::~FolderLock() {
    // Closing the folder's descriptor releases the lock.
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace numerix
