// lire: browses, shows, solves and chooses the records of the current folder.
#include <optional>

#include "command_line/command_line.h"
#include "data/ready.h"
#include "lire/lire_state.h"
#include "platform/whole_number.h"
#include "runtime/program.h"

namespace {

constexpr numerix::CommandLine command{
    "lire",
    "usage: lire [--report-fd FD] [--after NUMBER]\n"
    "\n"
    "Browses the records of the data set in the current folder: shows a record\n"
    "(\"affiche.exe\") and its solution (\"calcul.exe\"), erases and renumbers records, and\n"
    "chooses one with \"Jouer\" (written to \"ouv.dat\"). Escape leaves without choosing.\n"
    "  --report-fd FD  writes the choice to descriptor FD too, as jeu and purge take it\n"
    "  --after NUMBER  starts on the record after NUMBER (the first when none is after it)\n"
    "It starts numerix-display when no display answers.\n"};

}  // namespace

// Settles the command line and the folder first, each failure returning an exit status, and only
// then enters program_main.
int main(int argc, char** argv) {
    const auto arguments = numerix::arguments_of(argc, argv);
    if (const auto answered = command.standard_answer(arguments)) {
        return *answered;
    }
    numerix::SessionReport report;
    std::optional<int> after;
    // Options come in pairs of name and value, hence the step of two: in "--report-fd 5 --after
    // 12", i is 0, then 2. A repeated --after replaces the earlier number.
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        const std::string& option = arguments[i];
        if (option != "--report-fd" && option != "--after") {
            // Anything else is the mistake every program names.
            return command.standard_answer_only(std::span(arguments).subspan(i)).value_or(1);
        }
        // An option that ends the command line gets an empty value here, instead of a read past
        // the end of arguments.
        const std::string value = i + 1 < arguments.size() ? arguments[i + 1] : "";
        if (option == "--after") {
            after = numerix::whole_number_in(value, 0, numerix::highest_record_number);
            if (!after) {
                // The 999 is spelled out in this text while the check uses highest_record_number,
                // so both must change together.
                return command.mistake("--after needs a record number from 0 to 999");
            }
            continue;
        }
        if (const auto mistake = numerix::SessionReport::open_into(report, value)) {
            return command.mistake(*mistake);
        }
    }
    namespace file = numerix::data_file;
    if (!numerix::data_folder_ready(
            "lire", ".",
            {.read = {file::records, file::free_numbers}, .appended = {file::free_numbers}})) {
        return 1;
    }
    return numerix::program_main("lire", [&](numerix::System& system) {
        // LireState keeps references to system and data, so data is declared before it and must
        // outlive it.
        numerix::DataSet data;
        numerix::LireState state{system, data};
        // Moving empties the outer report into the state, so this body is good for one run only.
        state.report = std::move(report);
        state.after = after;
        // Does not return: run_lire finishes through System::end, so a statement added after it
        // would not run.
        numerix::run_lire(state);
    });
}
