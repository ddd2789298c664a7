#pragma once
// Whole commands run for tests by /bin/sh, for what they print and their exit status.
//
//     const ShellRun run = run_shell("numerix-solve --bogus");
//     EXPECT_EQ(run.status, 2);

#include <string>

namespace numerix::testing {

struct ShellRun {
    int status = -1;  // the exit status; -1 when the command died of a signal
    std::string out;
    std::string err;
};

// Runs `command` with standard input from /dev/null.
ShellRun run_shell(const std::string& command);

// Whether /bin/sh finds `program` on PATH.
bool on_path(const std::string& program);

}  // namespace numerix::testing
