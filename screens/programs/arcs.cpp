// arcs: draws a blue bar with rounded ends beside a five-row box.
#include "command_line/command_line.h"
#include "runtime/program.h"
#include "screens/screens.h"

namespace {

constexpr numerix::CommandLine command{
    "arcs",
    "usage: arcs\n"
    "\n"
    "Draws a blue bar with rounded ends beside a five-row box on the display and ends,\n"
    "leaving the picture there.\n"
    "It starts numerix-display when no display answers.\n"};

}  // namespace

int main(int argc, char** argv) {
    if (const auto answered = command.standard_answer_only(numerix::arguments_of(argc, argv))) {
        return *answered;
    }
    return numerix::program_main("arcs", [](numerix::System& system) { numerix::arcs(system); });
}
