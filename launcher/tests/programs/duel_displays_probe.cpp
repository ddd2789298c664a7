// The two displays of a duel, for the tests that open them in browsers:
//   duel-displays-probe [--window] [ADDR:]PORT
// prints what DuelDisplays prints, then "socket 1 PATH" and "socket 2 PATH", and holds both
// displays until its standard input ends (or it is killed, which takes them with it).

#include <unistd.h>

#include <iostream>
#include <string>

#include "launcher/duel_displays.h"

int main(int argc, char** argv) {
    numerix::DuelDisplayOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--window") {
            options.window_for_first = true;
        } else {
            options.web = argument;
        }
    }
    const auto displays = numerix::DuelDisplays::open("duel-displays-probe", options);
    if (!displays) {
        return 1;
    }
    std::cout << "socket 1 " << displays->socket(0) << "\nsocket 2 " << displays->socket(1)
              << std::endl;
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
}
