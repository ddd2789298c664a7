// initdata: a fresh data set in the current folder.

#include <iostream>

#include "command_line/command_line.h"
#include "data/data_set.h"
#include "data/ready.h"

namespace {

constexpr numerix::CommandLine command{
    "initdata",
    "usage: initdata\n"
    "\n"
    "Makes a fresh data set in the current folder: \"chi.dat\" with only the placeholder record,\n"
    "\"fisup.dat\", \"ouv.dat\", \"oldch.dat\", \"sol.dat\" and \"sol2.dat\". An old data set is\n"
    "replaced; \"ch.dat\" and the scores of jeu, \"scores.dat\", are left alone.\n"};

}  // namespace

// Exits with 0 once the data set is made and 1 on a failure; a command line that is answered by
// itself ends the program with its own status, before the folder is looked at.
int main(int argc, char** argv) {
    if (const auto answered = command.standard_answer_only(numerix::arguments_of(argc, argv))) {
        return *answered;
    }
    if (!numerix::data_folder_ready("initdata", ".", {.read = {}, .appended = {}})) {
        return 1;
    }
    // Works on the same folder "." as the check above, so the two must change together.
    numerix::Status done = numerix::DataSet(".").initialise();
    if (!done) {
        std::cerr << "initdata: " << done.error().describe() << '\n';
        return 1;
    }
    return 0;
}
