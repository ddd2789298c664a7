// panel: draws a red message window with an hourglass and three button pictures.
#include "command_line/command_line.h"
#include "runtime/program.h"
#include "screens/screens.h"

namespace {

constexpr numerix::CommandLine command{
    "panel",
    "usage: panel\n"
    "\n"
    "Draws a red message window with an hourglass and three button pictures on the\n"
    "display and ends, leaving the picture there.\n"
    "It starts numerix-display when no display answers.\n"};

}  // namespace

int main(int argc, char** argv) {
    if (const auto answered = command.standard_answer_only(numerix::arguments_of(argc, argv))) {
        return *answered;
    }
    return numerix::program_main("panel", [](numerix::System& system) { numerix::panel(system); });
}
