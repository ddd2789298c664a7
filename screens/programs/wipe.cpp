#include "platform/program.h"
#include "screens/screens.h"

int main() {
    return numerix::program_main("wipe", [](numerix::System& system) { numerix::wipe(system); });
}
