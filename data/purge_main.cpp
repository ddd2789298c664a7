// purge: drops from "chi.dat" the Record that "ouv.dat" names, in the current folder.

#include <iostream>

#include "command_line/command_line.h"
#include "data/data_set.h"

namespace {

constexpr numerix::CommandLine command{
    "purge",
    "usage: purge\n"
    "\n"
    "Deletes from \"chi.dat\" in the current folder the record that \"ouv.dat\" names (the one\n"
    "last chosen with \"Jouer\" in lire), without freeing its number.\n"};

}  // namespace

int main(int argc, char** argv) {
    if (const auto answered = command.standard_answer_only(numerix::arguments_of(argc, argv))) {
        return *answered;
    }
    numerix::Status done = numerix::DataSet(".").purge_open_record();
    if (!done) {
        std::cerr << "purge: " << done.error().describe() << '\n';
        return 1;
    }
    return 0;
}
