/*
 * Checks the folder, then the files to read, then those to append to, and stops at the first
 * failure, so that a start reports one cause.
 */
#include "ready.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "data_folder.h"
#include "platform/text_file.h"

namespace numerix {

namespace {

void report(std::string_view program, std::string_view line) {
    std::cerr << program << ": " << line << '\n';
}

}  // namespace

bool data_folder_ready(std::string_view program, const std::filesystem::path& folder,
                       const DataNeeds& needs) {
    if (const Status usable = check_data_folder(folder); !usable) {
        report(program, usable.error().describe());
        return false;
    }
    for (const char* name : needs.read) {
        // Opening the file, not just looking for it, also catches one that is there but cannot be
        // read.
        if (const Result<NumberReader> reader = NumberReader::open(folder / name); !reader) {
            report(program, reader.error().describe());
            std::error_code error;
            // The advice is held back for a file that exists, since a new data set is no answer to
            // an unreadable one.
            if (!std::filesystem::exists(folder / name, error)) {
                report(program,
                       "to make a data set here, run initdata, or start the suite "
                       "with numerix");
            }
            return false;
        }
    }
    for (const char* name : needs.appended) {
        const auto file = folder / name;
        // A missing file passes, since an append creates it. The write test comes last, so errno
        // is its own.
        if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0) {
            const std::string reason = std::strerror(errno);
            report(program, FileError{name, "cannot be written", reason}.describe());
            return false;
        }
    }
    return true;
}

}  // namespace numerix
