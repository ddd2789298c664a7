/*
 * Runs the launcher: a standard answer or a mistake in the arguments ends it before the path is
 * changed or a plan run.
 */
#include <filesystem>

#include "launcher/launcher.h"

int main(int argc, char** argv) {
    const auto arguments = numerix::arguments_of(argc, argv);
    if (const auto answered = numerix::launch_command.standard_answer(arguments)) {
        return *answered;
    }
    auto plan = numerix::parse_launch_arguments(arguments);
    if (const auto* mistake = std::get_if<std::string>(&plan)) {
        return numerix::launch_command.report(*mistake);
    }
    // Linux's link to the running executable, so the folder depends neither on argv[0] nor on the
    // working directory.
    const std::filesystem::path launcher = std::filesystem::canonical("/proc/self/exe");
    numerix::put_first_on_path(launcher.parent_path());
    return numerix::run_launch_plan(std::get<numerix::LaunchPlan>(plan),
                                    numerix::programs_folder(launcher));
}
