// Started by the tests of System::run_program and start_process: leaves "child-ran" in the
// current folder with the display address it was given, and prints its arguments, one a line,
// then NUMERIX_TEST_WORD and whether it leads a session of its own.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    const char* display = std::getenv("NUMERIX_DISPLAY");
    std::ofstream("child-ran") << (display ? display : "") << "\n";
    for (int i = 1; i < argc; ++i) {
        std::cout << argv[i] << "\n";
    }
    const char* word = std::getenv("NUMERIX_TEST_WORD");
    std::cout << "word " << (word ? word : "") << "\n"
              << (::getsid(0) == ::getpid() ? "own session" : "caller's session") << "\n";
    return 0;
}
