// purge: drops from "chi.dat" the Record of the draw chosen with "Jouer", in the current folder.

#include <iostream>

#include "command_line/command_line.h"
#include "data/data_set.h"
#include "data/ready.h"

namespace {

constexpr numerix::CommandLine command{
    "purge",
    "usage: purge [--chosen CHOICE]\n"
    "\n"
    "Deletes from \"chi.dat\" in the current folder the record that \"ouv.dat\" names (the one\n"
    "last chosen with \"Jouer\" in lire), without freeing its number; \"ouv.dat\" then names\n"
    "none. When it names none, nothing is deleted and the status is 1.\n"
    "  --chosen CHOICE  the record a session chose, as numerix hands it over\n"
    "                   (NUMBER:V,V,V,V,V,V:DIGITS), deleted only while it holds that draw\n"};

}  // namespace

// The status is 0 only when a record was deleted or the standard answer gives 0. An exception from
// anywhere in the body ends in command.failure.
int main(int argc, char** argv) try {
    const auto arguments = numerix::arguments_of(argc, argv);
    if (const auto answered = command.standard_answer(arguments)) {
        return *answered;
    }
    std::optional<numerix::Choice> handed;
    if (!arguments.empty()) {
        if (arguments[0] != "--chosen") {
            // Its only option: anything else is the mistake every program names.
            return command.standard_answer_only(arguments).value_or(1);
        }
        // The length is tested first, so arguments[1] exists when it is parsed. Text that is no
        // choice leaves `handed` empty and ends in the same mistake as a missing or an extra
        // argument.
        if (arguments.size() != 2 || !(handed = numerix::choice_from_text(arguments[1]))) {
            return command.mistake("--chosen needs one choice: NUMBER:V,V,V,V,V,V:DIGITS");
        }
    }
    namespace file = numerix::data_file;
    // A choice handed over already names its record, so the open record file is required only
    // without one.
    const numerix::DataNeeds needs{
        .read = handed ? std::vector{file::records} : std::vector{file::records, file::open_record},
        .appended = {}};
    // The check prints its own report, so only the status is left to give.
    if (!numerix::data_folder_ready("purge", ".", needs)) {
        return 1;
    }
    // The outcome has two layers: an error when the operation failed, otherwise an optional that
    // is filled when no draw was chosen.
    const auto purged = numerix::DataSet(".").purge_open_record(handed);
    if (!purged) {
        std::cerr << "purge: " << purged.error().describe() << '\n';
        return 1;
    }
    if (const auto& unchosen = purged.value()) {
        std::cerr << "purge: " << unchosen->file
                  << ": no draw is chosen, so nothing is deleted: " << unchosen->reason << '\n';
        return 1;
    }
    return 0;
} catch (const std::exception& error) {
    return command.failure(error);
}
