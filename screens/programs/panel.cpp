#include "platform/program.h"
#include "screens/screens.h"

int main() {
    return numerix::program_main("panel", [](numerix::System& system) { numerix::panel(system); });
}
