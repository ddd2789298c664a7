// "affiche.exe": run by lire, shows the handed-over draw and ends at once.
#include "affiche.h"
#include "platform/program.h"

int main() {
    return numerix::program_main("affiche.exe",
                                 [](numerix::System& system) { numerix::affiche(system, "."); });
}
