// entry: composes a draw and saves it as a record, in the current folder.
#include "command_line/command_line.h"
#include "data/data_set.h"
#include "data/ready.h"
#include "entry/entry.h"
#include "runtime/program.h"

namespace {

// The text ends in its own newline, and its adjacent literals join into one string.
constexpr numerix::CommandLine command{
    "entry",
    "usage: entry\n"
    "\n"
    "Composes a draw with the mouse (six values and a three-digit number) and saves it as a\n"
    "numbered record in the data set of the current folder (made by initdata). Escape ends it.\n"
    "It starts numerix-display when no display answers.\n"};

}  // namespace

int main(int argc, char** argv) {
    // A value here is already the exit status, so the program ends before it looks at the folder
    // or starts the system.
    if (const auto answered = command.standard_answer_only(numerix::arguments_of(argc, argv))) {
        return *answered;
    }
    namespace file = numerix::data_file;
    // This runs before program_main, so a folder that is not ready gives status 1 and run_entry
    // never starts.
    if (!numerix::data_folder_ready(
            "entry", ".",
            {.read = {file::records, file::free_numbers}, .appended = {file::records}})) {
        return 1;
    }
    // Both objects live exactly as long as the run_entry call that uses them.
    return numerix::program_main("entry", [](numerix::System& system) {
        numerix::DataSet data_set{"."};
        numerix::EntryState state;
        numerix::run_entry(system, data_set, state);
    });
}
