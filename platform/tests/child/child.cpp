// Started by the tests of System::run_program: leaves "child-ran" in the current folder with the
// display address it was given.
#include <cstdlib>
#include <fstream>

int main() {
    const char* display = std::getenv("NUMERIX_DISPLAY");
    std::ofstream("child-ran") << (display ? display : "") << "\n";
    return 0;
}
