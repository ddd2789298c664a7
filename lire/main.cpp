// lire: browses, shows, solves and chooses the records of the current folder.
#include "command_line/command_line.h"
#include "data/ready.h"
#include "lire/lire_state.h"
#include "runtime/program.h"

namespace {

constexpr numerix::CommandLine command{
    "lire",
    "usage: lire [--report-fd FD]\n"
    "\n"
    "Browses the records of the data set in the current folder: shows a record\n"
    "(\"affiche.exe\") and its solution (\"calcul.exe\"), erases and renumbers records, and\n"
    "chooses one with \"Jouer\" (written to \"ouv.dat\"). Escape leaves without choosing.\n"
    "  --report-fd FD  writes the choice to descriptor FD too, as jeu and purge take it\n"
    "It starts numerix-display when no display answers.\n"};

}  // namespace

int main(int argc, char** argv) {
    const auto arguments = numerix::arguments_of(argc, argv);
    if (const auto answered = command.standard_answer(arguments)) {
        return *answered;
    }
    numerix::SessionReport report;
    if (!arguments.empty()) {
        if (arguments[0] != "--report-fd") {
            // Its only option: anything else is the mistake every program names.
            return command.standard_answer_only(arguments).value_or(1);
        }
        if (arguments.size() > 2) {
            return command.mistake("too many arguments");
        }
        auto opened = numerix::SessionReport::open(arguments.size() == 2 ? arguments[1] : "");
        if (const auto* mistake = std::get_if<std::string>(&opened)) {
            return command.mistake(*mistake);
        }
        report = std::move(std::get<numerix::SessionReport>(opened));
    }
    namespace file = numerix::data_file;
    if (!numerix::data_folder_ready(
            "lire", ".",
            {.read = {file::records, file::free_numbers}, .appended = {file::free_numbers}})) {
        return 1;
    }
    return numerix::program_main("lire", [&](numerix::System& system) {
        numerix::DataSet data;
        numerix::LireState state{system, data};
        state.report = std::move(report);
        numerix::run_lire(state);
    });
}
