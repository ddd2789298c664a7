/*
 * Decides from a folder's owner, group and mode, and from the system's user and group databases,
 * whether it can hold the data. check_data_folder first makes sure that the folder exists, then
 * has refuse_shared_folder look for other writers, and last tests this process's own access.
 * Refusals come back as a FileError that names the folder in full.
 */
#include "data_folder.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace numerix {

namespace {

// Holds a copy of the name, because the strings of a passwd entry lie in a buffer that account_of
// gives up on return.
struct Account {
    std::string name;
    gid_t group = 0;
};

// Reads an entry of the user or group database into `entry`, growing the buffer it needs.
template <typename Entry, typename Id, typename Lookup>
bool look_up(Lookup lookup, Id id, Entry& entry, std::vector<char>& buffer) {
    buffer.resize(1024);
    for (;;) {
        Entry* found = nullptr;
        const int error = lookup(id, &entry, buffer.data(), buffer.size(), &found);
        // ERANGE means the buffer was too small. It doubles from 1024 bytes up to 1 MiB, and
        // beyond that the lookup counts as failed.
        if (error == ERANGE && buffer.size() < (std::size_t{1} << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // A missing entry is no error to these functions: they return 0 and leave `found` null.
        return error == 0 && found != nullptr;
    }
}

std::optional<Account> account_of(uid_t uid) {
    passwd entry{};
    std::vector<char> buffer;
    if (!look_up(::getpwuid_r, uid, entry, buffer)) {
        return std::nullopt;
    }
    return Account{entry.pw_name, entry.pw_gid};
}

// Whether `group` is the owner's own: their primary group, named after them, with no other
// member listed.
bool is_owners_own_group(uid_t owner, gid_t gid) {
    const std::optional<Account> account = account_of(owner);
    // An owner without an account entry cannot be shown to have a group of their own, so the group
    // counts as shared.
    if (!account || account->group != gid) {
        return false;
    }
    struct group entry {};
    std::vector<char> buffer;
    if (!look_up(::getgrgid_r, gid, entry, buffer) || account->name != entry.gr_name) {
        return false;
    }
    // The list ends with a null pointer, and is often empty since a primary group need not list
    // its user.
    for (char** member = entry.gr_mem; *member != nullptr; ++member) {
        if (account->name != *member) {
            return false;
        }
    }
    return true;
}

std::string mode_text(mode_t mode) {
    char text[8];
    // The mask drops the file type, so 040777 gives "0777".
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

}  // namespace

std::string full_folder_name(const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    // The empty part adds a closing slash for parent_path to take off: "/data/." becomes
    // "/data/./", then "/data/", then "/data".
    return error ? folder.string() : (absolute / "").lexically_normal().parent_path().string();
}

std::string user_name(uid_t uid) {
    const std::optional<Account> account = account_of(uid);
    return account ? account->name : "uid " + std::to_string(uid);
}

Status refuse_shared_folder(const std::filesystem::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return success();
    }
    // Mode 0755 is settled by the bits alone, while 0775 depends on whose group it is.
    const bool others_write =
        (info.st_mode & S_IWOTH) != 0 ||
        ((info.st_mode & S_IWGRP) != 0 && !is_owners_own_group(info.st_uid, info.st_gid));
    if (others_write) {
        return FileError{full_folder_name(folder), "cannot be the data folder",
                         "it can be written by other users (mode " + mode_text(info.st_mode) +
                             "); it must be yours alone"};
    }
    return success();
}

Status check_data_folder(const std::filesystem::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        return FileError{full_folder_name(folder), "cannot open the data folder",
                         std::strerror(errno)};
    }
    if (!S_ISDIR(info.st_mode)) {
        return FileError{full_folder_name(folder), "cannot be the data folder",
                         "it is not a folder"};
    }
    NUMERIX_TRY(refuse_shared_folder(folder));
    // Creating or renaming files in a folder takes both write and search permission.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return FileError{full_folder_name(folder), "cannot write to the data folder",
                         std::strerror(errno)};
    }
    return success();
}

}  // namespace numerix
