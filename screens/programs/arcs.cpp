#include "platform/program.h"
#include "screens/screens.h"

int main() {
    return numerix::program_main("arcs", [](numerix::System& system) { numerix::arcs(system); });
}
