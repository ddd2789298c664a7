#pragma once
// The data folder's lock: an flock on the lock file "numerix.lock" inside the folder, created
// 0600, so only the folder's owner can open it and no other user can take the lock and stall
// the programs. An operation holds it from its first read to its last write, so programs run
// side by side cannot lose each other's changes, and a reader never sees a change half made.
//
// One holder at a time, reader or not: the operations are a few milliseconds long, and a sole
// holder may remove the file as it lets go, so the folder holds no lock file between
// operations. A waiter that wins the lock on a file already removed tries again on the new one.
// A holder killed leaves the file unlocked; the next operation takes it and removes it, with
// whatever else the killed operation left (data_file::leftovers).
//
// A folder that another user can write to is refused before anything is opened in it
// (data_folder.h). A lock file of another user (root's, in a user's folder) stands in the way as
// a held lock does, and the error names that user.
//
// Each DataSet operation takes the lock for itself: a process that holds it must not call them
// meanwhile, or it waits on itself until the wait gives up.

#include <chrono>
#include <filesystem>
#include <utility>

#include "platform/result.h"

namespace numerix {

constexpr const char* lock_file_name = "numerix.lock";

// How long an operation waits for another program to let go of the folder before it stops.
constexpr std::chrono::milliseconds lock_patience{3000};

class FolderLock {
  public:
    // A reader in a folder it cannot write to (a read-only disk, another user's folder that it
    // may only read) reads without the lock, since it cannot make the lock file there.
    enum class Mode { reading, changing };

    // Waits until the lock is free, at most `patience`: then the error says that the data
    // folder, named in full, is in use by another program, or by a program of user NAME when
    // the lock is another user's. A change in a folder this program cannot write to is refused
    // as check_data_folder refuses it, naming the folder.
    static Result<FolderLock> take(const std::filesystem::path& folder, Mode mode,
                                   std::chrono::milliseconds patience = lock_patience);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) = delete;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

  private:
    FolderLock(std::filesystem::path file, int fd) : file_(std::move(file)), fd_(fd) {}

    std::filesystem::path file_;
    int fd_ = -1;  // -1 for a reader without the lock
};

}  // namespace numerix
