#pragma once
// A program's body run in process on the scripted device, until something stops it: the script
// running out, the program ending, or its failure report.
//
//     std::optional<FileError> failure;
//     EXPECT_EQ(run_in_process([&] { run_entry(system, data, state); }, failure),
//               Outcome::program_ended);

#include <functional>
#include <optional>

#include "platform/result.h"

namespace numerix::testing {

enum class Outcome { script_ran_out, program_ended, program_failed };

// A body that returns, which no program does, is a test failure and counts as the script
// running out. A failure leaves its error in `failure`.
Outcome run_in_process(const std::function<void()>& body, std::optional<FileError>& failure);

}  // namespace numerix::testing
