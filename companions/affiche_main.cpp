// "affiche.exe": run by lire, shows the handed-over draw and ends at once.
#include "command_line/command_line.h"
#include "companions/affiche.h"
#include "runtime/program.h"

namespace {

constexpr numerix::CommandLine command{
    "affiche.exe",
    "usage: affiche.exe\n"
    "\n"
    "Run by lire: draws the record handed over in \"ch.dat\" of the current folder over lire's\n"
    "screen, and ends.\n"};

}  // namespace

int main(int argc, char** argv) {
    if (const auto answered = command.standard_answer_only(numerix::arguments_of(argc, argv))) {
        return *answered;
    }
    return numerix::program_main("affiche.exe",
                                 [](numerix::System& system) { numerix::affiche(system, "."); });
}
