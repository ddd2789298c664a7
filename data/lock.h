#pragma once
// The data folder's advisory lock: flock on the folder itself, so no file appears for it. An
// operation that reads and then changes the data set holds it exclusively from its first read
// to its last write, so programs run side by side cannot lose each other's changes; a reader
// holds it shared, so it never sees a change half made. Each DataSet operation takes it for
// itself: a process that holds it must not call them meanwhile, or it waits on itself.

#include <filesystem>

#include "platform/result.h"

namespace numerix {

class FolderLock {
  public:
    enum class Mode { shared, exclusive };

    // Waits until the lock is free.
    static Result<FolderLock> take(const std::filesystem::path& folder, Mode mode);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) = delete;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

  private:
    explicit FolderLock(int fd) : fd_(fd) {}

    int fd_ = -1;
};

}  // namespace numerix
