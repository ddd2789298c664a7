#pragma once
// What a program needs of its data folder, checked as it starts, before it shows anything: a
// program started by hand in a folder without a data set, or in one it may not write, stops at
// once with the report it would give later, when a draw composed or a round played would be
// lost with it. Every program changes the data set through temporaries and the lock beside its
// files, so the folder itself must take new files.

#include <filesystem>
#include <string_view>
#include <vector>

namespace numerix {

struct DataNeeds {
    std::vector<const char*> read;      // files that must be there
    std::vector<const char*> appended;  // files added to in place, when they are there
};

// Whether `folder` has what `needs` says. When it has not, the report is on standard error,
// after "PROGRAM: " as the program's other reports: the file and what is wrong with it, and for
// a missing file how to make a data set; or the folder, named in full, that cannot be used
// (check_data_folder).
bool data_folder_ready(std::string_view program, const std::filesystem::path& folder,
                       const DataNeeds& needs);

}  // namespace numerix
