// splash: draws the NUMERIX title.
#include "command_line/command_line.h"
#include "runtime/program.h"
#include "screens/screens.h"

namespace {

constexpr numerix::CommandLine command{
    "splash",
    "usage: splash\n"
    "\n"
    "Draws the NUMERIX title on the display and ends, leaving the picture there.\n"
    "It starts numerix-display when no display answers.\n"};

}  // namespace

int main(int argc, char** argv) {
    // When the arguments call for a standard answer, its value becomes the exit status here;
    // returning before program_main means the drawing lambda is not run and the display keeps what
    // it shows.
    if (const auto answered = command.standard_answer_only(numerix::arguments_of(argc, argv))) {
        return *answered;
    }
    return numerix::program_main("splash",
                                 [](numerix::System& system) { numerix::splash(system); });
}
