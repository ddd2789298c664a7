// initdata: a fresh data set in the current folder.

#include <iostream>

#include "data/data_set.h"

int main() {
    numerix::Status done = numerix::DataSet(".").initialise();
    if (!done) {
        std::cerr << "initdata: " << done.error().describe() << '\n';
        return 1;
    }
    return 0;
}
