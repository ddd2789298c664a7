#pragma once
// The data folder as a place to keep a data set in: whose it is, and whether the programs may
// use it.
//
// A folder that a user other than its owner can write to is refused, for reading as for
// changing: that user could plant files or symbolic links under the names the programs write
// and read, or keep the folder's lock. A folder whose group may write counts as such only when
// the group is not its owner's own: Debian gives each user a group of their own, named after
// them, and a folder made under the umask 002 that goes with it is still the owner's alone.

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "platform/result.h"

namespace numerix {

// The folder named in full (absolute, without "." or ".."), as a person finds it again: the
// programs run inside it and call it ".".
std::string full_folder_name(const std::filesystem::path& folder);

// The login name of the user `uid`, or "uid N" when the system has none for it.
std::string user_name(uid_t uid);

// Refuses a folder that a user other than its owner can write to:
//     /srv/shared: cannot be the data folder: it can be written by other users (mode 0777); it
//     must be yours alone
// Success for any other folder, and for one that cannot be looked at (the operation that
// follows then names what is wrong).
Status refuse_shared_folder(const std::filesystem::path& folder);

// Whether a program may keep its data in `folder` and change it: the folder exists, no other
// user can write to it (as refuse_shared_folder), and this program can write to it. Each
// program that changes the data set calls it at start-up, before its screen waits for input,
// so that nothing is played or typed in vain. The errors name the folder in full:
//     /home/you/tirages: cannot open the data folder: No such file or directory
//     /home/you/tirages: cannot be the data folder: it is not a folder
//     /srv/shared: cannot be the data folder: it can be written by other users (mode 0777); ...
//     /media/cd/numerix-data: cannot write to the data folder: Read-only file system
Status check_data_folder(const std::filesystem::path& folder);

}  // namespace numerix
