// wipe: sweeps a red bar and fan into view and over again in grey (about four seconds).
#include "command_line/command_line.h"
#include "runtime/program.h"
#include "screens/screens.h"

namespace {

constexpr numerix::CommandLine command{
    "wipe",
    "usage: wipe\n"
    "\n"
    "Sweeps a red bar and fan into view on the display and over again in grey (about\n"
    "four seconds) and ends, leaving the picture there.\n"
    "It starts numerix-display when no display answers.\n"};

}  // namespace

int main(int argc, char** argv) {
    if (const auto answered = command.standard_answer_only(numerix::arguments_of(argc, argv))) {
        return *answered;
    }
    return numerix::program_main("wipe", [](numerix::System& system) { numerix::wipe(system); });
}
