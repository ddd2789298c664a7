#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "launcher/launcher.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!arguments.empty() && (arguments[0] == "-h" || arguments[0] == "--help")) {
        std::cout << numerix::launch_usage;
        return 0;
    }
    auto plan = numerix::parse_launch_arguments(arguments);
    if (auto* problem = std::get_if<std::string>(&plan)) {
        std::cerr << "numerix: " << *problem << "\n";
        return 2;
    }
    const std::filesystem::path launcher = std::filesystem::canonical("/proc/self/exe");
    numerix::put_first_on_path(launcher.parent_path());
    return numerix::run_launch_plan(std::get<numerix::LaunchPlan>(plan),
                                    numerix::programs_folder(launcher));
}
