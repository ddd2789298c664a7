// purge: drops from "chi.dat" the Record that "ouv.dat" names, in the current folder.

#include <iostream>

#include "data/data_set.h"

int main() {
    numerix::Status done = numerix::DataSet(".").purge_open_record();
    if (!done) {
        std::cerr << "purge: " << done.error().describe() << '\n';
        return 1;
    }
    return 0;
}
