#include "launcher.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "data/data_set.h"
#include "ipc/socket.h"
#include "platform/process.h"
#include "web_display.h"

namespace numerix {

namespace {

constexpr auto title_time = std::chrono::seconds{2};

// Runs one program of the suite in `folder` (the current one when none) and waits for it.
// Returns its exit status, or a negative value when it could not be started or was killed.
int run_program_in(const std::filesystem::path& program,
                   const std::optional<std::filesystem::path>& folder) {
    const StartedProcess child = start_process({.program = program, .folder = folder});
    if (!child) {
        std::cerr << "numerix: cannot start " << program.filename().string() << ": "
                  << child.failure << "\n";
        return -1;
    }
    const int status = wait_for_exit(child.pid);
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether the display the programs draw on still answers. A program also ends when the person
// closes the display's window; the session then stops rather than open a new window for the
// next program.
bool display_still_open() {
    const int connection = connect_to_display(display_socket_path());
    if (connection < 0) {
        return false;
    }
    ::close(connection);
    return true;
}

// The bytes of a file, or nothing when it cannot be read.
std::optional<std::string> file_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class Launcher {
  public:
    Launcher(const LaunchPlan& plan, std::filesystem::path programs)
        : plan_(plan), programs_(std::move(programs)) {}

    int run() {
        if (plan_.session == Session::help) {
            std::cout << launch_usage;
            return 0;
        }
        if (plan_.session != Session::demo) {
            if (const int refused = prepare_data_folder(); refused != 0) {
                return refused;
            }
        }
        std::unique_ptr<WebDisplay> web;
        if (plan_.web && !(web = WebDisplay::start(*plan_.web))) {
            return 1;
        }
        switch (plan_.session) {
            case Session::whole:
                return whole_session();
            case Session::entry:
                return step("entry") ? 0 : 1;
            case Session::lire:
                return lire_reporting_choice() ? 0 : 1;
            case Session::demo:
                return demo() ? 0 : 1;
            case Session::help:
                break;
        }
        return 1;
    }

  private:
    // 0 once the data folder holds a data set, else the launcher's exit status.
    int prepare_data_folder() {
        const std::filesystem::path& folder = plan_.data_folder;
        std::error_code error;
        if (!std::filesystem::exists(folder, error)) {
            if (!plan_.make_missing_folder) {
                return refuse_missing_folder();
            }
            std::cout << "numerix: making the data folder " << folder.string() << "\n";
            std::filesystem::create_directories(folder, error);
        }
        if (error || !std::filesystem::is_directory(folder, error)) {
            std::cerr << "numerix: cannot create the data folder " << folder.string() << ": "
                      << (error ? error.message() : "a file of that name is in the way") << "\n";
            return 1;
        }
        if (access(folder.c_str(), W_OK) != 0) {
            std::cerr << "numerix: the data folder " << folder.string()
                      << " cannot be written: " << std::strerror(errno) << "\n";
            return 1;
        }
        if (std::filesystem::exists(folder / data_file::records)) {
            return 0;
        }
        std::cout << "numerix: new data set in " << folder.string() << "\n";
        return step("initdata") ? 0 : 1;
    }

    int refuse_missing_folder() const {
        const std::string name = plan_.data_folder.string();
        std::string what{"there is no folder "};
        what += name;
        what += " here, and it is not a verb (entry, lire, demo, help);\n";
        what += "to make a new data folder of that name, write it with a \"/\", as in ./";
        what += name;
        return launch_command.mistake(what);
    }

    int whole_session() {
        if (!step("splash")) {
            return 1;
        }
        std::this_thread::sleep_for(title_time);
        if (!step("entry")) {
            return 1;
        }
        if (!display_still_open()) {
            std::cout << "numerix: the window was closed\n";
            return 0;
        }
        return lire_reporting_choice() ? 0 : 1;
    }

    bool demo() {
        for (const char* screen : {"splash", "panel", "arcs", "wipe"}) {
            if (!step(screen)) {
                return false;
            }
            std::this_thread::sleep_for(title_time);
            if (!display_still_open()) {
                std::cout << "numerix: the window was closed\n";
                return true;
            }
        }
        return true;
    }

    // lire writes "ouv.dat" only when a record is chosen with "Jouer".
    bool lire_reporting_choice() {
        const auto open_before = file_bytes(plan_.data_folder / data_file::open_record);
        const auto time_before = modification_time(data_file::open_record);
        if (!step("lire")) {
            return false;
        }
        const auto open_after = file_bytes(plan_.data_folder / data_file::open_record);
        if (open_after != open_before || modification_time(data_file::open_record) != time_before) {
            if (auto line = chosen_record_line(plan_.data_folder)) {
                std::cout << *line << "\n";
            }
        }
        return true;
    }

    std::filesystem::file_time_type modification_time(const char* name) const {
        std::error_code ignored;
        return std::filesystem::last_write_time(plan_.data_folder / name, ignored);
    }

    // Runs `program` in the data folder; the screens of the demo need none and run where
    // numerix was started.
    bool step(const char* program) {
        const auto folder =
            plan_.session == Session::demo ? std::filesystem::path{"."} : plan_.data_folder;
        const bool display_was_open = display_still_open();
        const int status = run_program_in(programs_ / program, folder);
        // A display that died under the program is not a closed window: the session failed.
        if (status != 0 && display_was_open && !display_still_open()) {
            std::cerr << "numerix: the display went away\n";
            return false;
        }
        if (status != 0) {
            std::cerr << "numerix: " << program << " stopped"
                      << (status > 0 ? " with status " + std::to_string(status) : std::string{})
                      << "\n";
            return false;
        }
        return true;
    }

    LaunchPlan plan_;
    std::filesystem::path programs_;
};

}  // namespace

std::variant<LaunchPlan, std::string> parse_launch_arguments(std::span<const std::string> given) {
    LaunchPlan plan;
    // --web and its address, wherever they stand; numerix-display judges the address itself.
    std::vector<std::string> arguments{given.begin(), given.end()};
    if (const auto web = std::find(arguments.begin(), arguments.end(), "--web");
        web != arguments.end()) {
        if (web + 1 == arguments.end() || is_option(*(web + 1))) {
            return launch_command.mistake_text("--web needs [ADDR:]PORT");
        }
        plan.web = *(web + 1);
        arguments.erase(web, web + 2);
    }
    for (const std::string& argument : arguments) {
        // An option mistyped would otherwise become the name of a new data folder.
        if (is_option(argument)) {
            std::string what{"unknown option "};
            what += argument;
            return launch_command.mistake_text(what);
        }
    }
    constexpr std::pair<std::string_view, Session> verbs[] = {
        {"entry", Session::entry},
        {"lire", Session::lire},
        {"demo", Session::demo},
        {"help", Session::help},
    };
    std::size_t next = 0;
    if (next < arguments.size()) {
        for (const auto& [verb, session] : verbs) {
            if (arguments[next] == verb) {
                plan.session = session;
                ++next;
                break;
            }
        }
    }
    const bool takes_folder = plan.session != Session::demo && plan.session != Session::help;
    if (takes_folder && next < arguments.size()) {
        plan.data_folder = arguments[next++];
        plan.make_missing_folder = arguments[next - 1].find('/') != std::string::npos;
    }
    if (next < arguments.size()) {
        return launch_command.mistake_text("too many arguments");
    }
    return plan;
}

std::filesystem::path programs_folder(const std::filesystem::path& launcher_executable) {
    std::error_code error;
    const auto launcher = std::filesystem::canonical(launcher_executable, error);
    auto beside = launcher.parent_path();
    if (error || std::filesystem::exists(beside / "entry")) {
        return beside;
    }
    return (beside / NUMERIX_LIBEXEC_RELATIVE).lexically_normal();
}

std::optional<std::string> chosen_record_line(const std::filesystem::path& data_folder) {
    DataSet data{data_folder};
    auto open = data.read_open_record();
    if (!open.ok() || open->flag != 1) {
        return std::nullopt;
    }
    std::string line{"numerix: record "};
    line += std::to_string(open->number);
    line += " chosen";
    auto found = data.find(open->number);
    if (found.ok() && found->has_value()) {
        const Record& record = **found;
        line += ":";
        // entry fills values 1 to 6; the other five stay 0.
        for (int value : std::span(record.values).first<6>()) {
            line += ' ';
            line += std::to_string(value);
        }
        line += " -> ";
        for (int digit : record.digits) {
            line += std::to_string(digit);
        }
    }
    return line;
}

int run_launch_plan(const LaunchPlan& plan, const std::filesystem::path& programs) {
    // The display, started by the first program in the data folder, saves its F12 pictures here.
    std::error_code error;
    if (const auto here = std::filesystem::current_path(error); !error) {
        setenv("NUMERIX_SHOT_FOLDER", here.c_str(), 0);
    }
    return Launcher{plan, programs}.run();
}

void put_first_on_path(const std::filesystem::path& folder) {
    const char* path = std::getenv("PATH");
    std::string value = folder.string();
    if (path && *path) {
        value += ':';
        value += path;
    }
    setenv("PATH", value.c_str(), 1);
}

}  // namespace numerix
