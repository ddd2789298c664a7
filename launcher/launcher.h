#pragma once
// The `numerix` command: runs the suite's programs in a data folder, one after another, on one
// display.
//
//   numerix [DATA_FOLDER]        initdata if the folder has no "chi.dat", splash for two seconds,
//                                entry, then lire; reports the record chosen with "Jouer"
//   numerix entry [DATA_FOLDER]  just entry (likewise lire)
//   numerix demo                 the four screens, two seconds each

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace numerix {

constexpr const char* launch_usage =
    "usage: numerix [entry|lire|demo] [DATA_FOLDER]\n"
    "  DATA_FOLDER defaults to numerix-data in the current folder\n";

enum class Session { whole, entry, lire, demo };

struct LaunchPlan {
    Session session = Session::whole;
    std::filesystem::path data_folder = "numerix-data";
};

// The plan for the command line (without the program name), or what is wrong with it.
std::variant<LaunchPlan, std::string> parse_launch_arguments(
    std::span<const std::string> arguments);

// Where the suite's programs are: next to the launcher (a build), or in the libexec folder beside
// its bin folder (an installation).
std::filesystem::path programs_folder(const std::filesystem::path& launcher_executable);

// Runs the plan; messages for the person go to `out`, problems to standard error. Returns the
// exit status for the launcher.
int run_launch_plan(const LaunchPlan& plan, const std::filesystem::path& programs);

// The programs of an installation find numerix-display on PATH: the launcher puts its own folder
// first there for them.
void put_first_on_path(const std::filesystem::path& folder);

// The line that names the record chosen with "Jouer", from "ouv.dat" and "chi.dat" of the folder.
std::optional<std::string> chosen_record_line(const std::filesystem::path& data_folder);

}  // namespace numerix
