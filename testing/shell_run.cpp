/*
 * Runs a command through std::system with its output sent to files in a temporary folder, then
 * reads them back before the folder goes.
 */
#include "shell_run.h"

#include <sys/wait.h>

#include <cstdlib>

#include "temp_folder.h"

namespace numerix::testing {

ShellRun run_shell(const std::string& command) {
    const TempFolder outputs;
    // The parentheses make the redirections cover all of a command such as "a; b", not just its
    // last part.
    std::string line{"( "};
    line += command;
    line += " ) </dev/null >'";
    line += (outputs / "out").string();
    line += "' 2>'";
    line += (outputs / "err").string();
    line += "'";
    const int status = std::system(line.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, outputs.read("out"), outputs.read("err")};
}

bool on_path(const std::string& program) {
    return run_shell("command -v '" + program + "'").status == 0;
}

}  // namespace numerix::testing
