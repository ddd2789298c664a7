#include "browser.h"
#include "platform/program.h"

int main() {
    return numerix::program_main("lire", [](numerix::System& system) {
        numerix::DataSet data;
        numerix::Browser browser{system, data};
        numerix::run_lire(browser);
    });
}
