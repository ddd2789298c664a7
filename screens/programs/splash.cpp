#include "platform/program.h"
#include "screens/screens.h"

int main() {
    return numerix::program_main("splash",
                                 [](numerix::System& system) { numerix::splash(system); });
}
