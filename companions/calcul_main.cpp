// "calcul.exe": run by lire, solves the handed-over draw, shows and saves the answer, and ends.
#include "command_line/command_line.h"
#include "companions/calcul.h"
#include "runtime/program.h"

namespace {

constexpr numerix::CommandLine command{
    "calcul.exe",
    "usage: calcul.exe\n"
    "\n"
    "Run by lire: solves the record handed over in \"ch.dat\" of the current folder, shows the\n"
    "shortest calculation in lire's message panel, saves it in \"sol.dat\" and \"sol2.dat\", and\n"
    "ends.\n"};

}  // namespace

int main(int argc, char** argv) {
    if (const auto answered = command.standard_answer_only(numerix::arguments_of(argc, argv))) {
        return *answered;
    }
    return numerix::program_main("calcul.exe",
                                 [](numerix::System& system) { numerix::calcul(system, "."); });
}
