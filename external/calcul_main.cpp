// "calcul.exe": run by lire, solves the handed-over draw, shows and saves the answer, and ends.
#include "calcul.h"
#include "platform/program.h"

int main() {
    return numerix::program_main("calcul.exe",
                                 [](numerix::System& system) { numerix::calcul(system, "."); });
}
