#pragma once
// A draw chosen with "Jouer": the record number and the draw its Record held at that moment.
//
// lire names the choice in "ouv.dat" ("1,7"), where jeu and purge started by hand find it. A
// session (`numerix`) is told the choice by lire itself and hands it to jeu and purge on their
// command lines, so another session's "Jouer", which rewrites the same "ouv.dat", cannot change
// it in between. Either way a choice never outlives its Record: jeu and purge act only on a
// Record that still holds the draw chosen, and a change that takes the chosen Record away or
// gives its number to another (an erase, a renumbering, purge, a save under a number that no
// Record carried) first sets "ouv.dat" to name nothing ("0,0").
//
// Its text, one word: the record number, the six values and the three digits, or the number
// alone when no Record carried it ("Jouer" acts on the number shown, which may be free).
//
//     7:25,100,9,4,1,8:784        7

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "record.h"

namespace numerix {

// What a round plays of a Record: values 1 to 6 and the three digits of the number to reach.
struct ChosenPuzzle {
    std::array<int, 6> values{};
    std::array<int, 3> digits{};

    bool operator==(const ChosenPuzzle&) const = default;
};

ChosenPuzzle chosen_puzzle_of(const Record& record);
// "25 100 9 4 1 8 -> 784": the draw of a Record as the session says it, chosen or dealt.
std::string puzzle_text(const ChosenPuzzle& puzzle);

struct Choice {
    int number = 0;
    std::optional<ChosenPuzzle> puzzle;  // none when no Record carried the number

    bool operator==(const Choice&) const = default;
};

std::string choice_text(const Choice& choice);
// The choice a text names: a record number 0 to 999, then optionally six whole numbers and
// three digits. Nothing for any other text.
std::optional<Choice> choice_from_text(std::string_view text);

// Why no program may act on a choice: the file that says so and the reason, in plain words.
struct Unchosen {
    std::string file;
    std::string reason;
};

}  // namespace numerix
