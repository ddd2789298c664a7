// lire: browses, shows, solves and chooses the records of the current folder.
#include "command_line/command_line.h"
#include "lire/browser.h"
#include "platform/program.h"

namespace {

constexpr numerix::CommandLine command{
    "lire",
    "usage: lire\n"
    "\n"
    "Browses the records of the data set in the current folder: shows a record\n"
    "(\"affiche.exe\") and its solution (\"calcul.exe\"), erases and renumbers records, and\n"
    "chooses one with \"Jouer\" (written to \"ouv.dat\"). Escape leaves without choosing.\n"
    "It starts numerix-display when no display answers.\n"};

}  // namespace

int main(int argc, char** argv) {
    if (const auto answered = command.standard_answer_only(numerix::arguments_of(argc, argv))) {
        return *answered;
    }
    return numerix::program_main("lire", [](numerix::System& system) {
        numerix::DataSet data;
        numerix::Browser browser{system, data};
        numerix::run_lire(browser);
    });
}
