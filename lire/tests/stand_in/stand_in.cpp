// Stands in for "affiche.exe" and "calcul.exe" in lire's whole-program tests: appends to
// "stand_in.log" in the current folder one line with the name it was started under, then the
// "ch.dat" it found there (or "no ch.dat"), then a line "--", and ends.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int, char** argv) {
    std::ofstream log{"stand_in.log", std::ios::app | std::ios::binary};
    log << std::filesystem::path{argv[0]}.filename().string() << "\n";
    std::ifstream hand_over{"ch.dat", std::ios::binary};
    if (hand_over) {
        std::ostringstream text;
        text << hand_over.rdbuf();
        log << text.str();
    } else {
        log << "no ch.dat\n";
    }
    log << "--\n";
    return log ? 0 : 1;
}
