#include "data/data_set.h"
#include "entry.h"
#include "platform/program.h"

int main() {
    return numerix::program_main("entry", [](numerix::System& system) {
        numerix::DataSet data_set{"."};
        numerix::EntryState state;
        numerix::run_entry(system, data_set, state);
    });
}
