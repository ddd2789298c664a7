#pragma once
// "calcul.exe": solves the draw lire handed over in "ch.dat" and shows the best answer over
// lire's screen, one step a row in the message panel ("25 x 4 = 100"); with no exact solution
// the closest result's steps and the word "approché". The steps go to "sol.dat", the number of
// distinct exact solutions to "sol2.dat".

#include <cstdint>
#include <filesystem>
#include <string>

#include "runtime/system.h"
#include "solver/solver.h"

namespace numerix {

// The steps in the panel's rows, "approché" after them when the answer is not exact (in the
// record area under the draw when five steps fill the panel). An answer with no step shows its
// result alone.
void write_answer_in_panel(Canvas& canvas, const Answer& answer);

// "sol.dat": one step a line, left operand, operator, right operand and result joined by commas
// ("25,x,4,100"), CR LF; empty when the answer takes no step.
std::string solution_file_text(const Answer& answer);
// "sol2.dat": the number of distinct exact solutions on one line.
std::string solution_count_file_text(std::int64_t count);

// The whole program, with its files in `folder`.
void calcul(System& system, const std::filesystem::path& folder);

}  // namespace numerix
