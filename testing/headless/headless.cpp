#include "headless.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "gfx/frame.h"
#include "platform/process.h"

namespace numerix::testing {

namespace {

std::string read_whole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The test's environment with `changes`: "NAME=value" in place of NAME, a bare "NAME" taken out.
std::vector<std::string> environment_of(const std::vector<std::string>& changes) {
    std::vector<std::string> entries = environment_with(changes);
    for (const std::string& change : changes) {
        if (change.find('=') == std::string::npos) {
            std::erase_if(entries, [&](const std::string& entry) {
                return entry == change || entry.starts_with(change + "=");
            });
        }
    }
    return entries;
}

// Runs `program` in `folder` with NUMERIX_DISPLAY set to `socket` and `extra` changing the
// environment (environment_of), standard input from /dev/null, standard output to `out` and
// standard error to `err` (one file when equal). In a process group of its own, since a test may
// stop it: a stopped process in the test's group is hung up when that group loses its tie to the
// shell that started the run (a run left going in the background when its shell ends). It ends with
// the test, as it would have with the test's group on a Ctrl+C.
pid_t spawn(const std::filesystem::path& program, const std::vector<std::string>& arguments,
            const std::filesystem::path& folder, const std::filesystem::path& socket,
            const std::vector<std::string>& extra, const std::filesystem::path& out,
            const std::filesystem::path& err) {
    std::vector<std::string> changes{"NUMERIX_DISPLAY=" + socket.string()};
    changes.insert(changes.end(), extra.begin(), extra.end());
    auto open_file = [](const std::filesystem::path& file, int flags) {
        const int fd = ::open(file.c_str(), flags | O_CLOEXEC, 0600);
        if (fd < 0) {
            throw std::runtime_error("cannot open " + file.string() + ": " + std::strerror(errno));
        }
        return fd;
    };
    const int in_fd = open_file("/dev/null", O_RDONLY);
    const int out_fd = open_file(out, O_WRONLY | O_CREAT | O_APPEND);
    const int err_fd = err == out ? out_fd : open_file(err, O_WRONLY | O_CREAT | O_APPEND);
    const StartedProcess started = start_process({.program = program,
                                                  .arguments = arguments,
                                                  .environment = environment_of(changes),
                                                  .folder = folder,
                                                  .own_process_group = true,
                                                  .ends_with_caller = true,
                                                  .standard_streams = {in_fd, out_fd, err_fd}});
    ::close(in_fd);
    ::close(out_fd);
    if (err_fd != out_fd) {
        ::close(err_fd);
    }
    if (!started) {
        throw std::runtime_error("cannot start " + program.string() + ": " + started.failure);
    }
    return started.pid;
}

// Reaps `pid` once it ends, or kills it after `timeout`. The wait status, if it ended by itself.
std::optional<int> reap(pid_t pid, std::chrono::milliseconds timeout) {
    const std::optional<int> status = wait_for_exit_within(pid, timeout);
    if (!status) {
        ::kill(pid, SIGKILL);
        wait_for_exit(pid);
        return std::nullopt;
    }
    return *status < 0 ? std::nullopt : status;
}

// The parent of process `pid`, or 0 when it cannot be read.
pid_t parent_of(pid_t pid) {
    // /proc/PID/stat: "PID (NAME) STATE PPID ..."; the name may hold blanks and parentheses.
    const std::string stat = read_whole("/proc/" + std::to_string(pid) + "/stat");
    const auto after_name = stat.rfind(')');
    if (after_name == std::string::npos) {
        return 0;
    }
    std::istringstream fields(stat.substr(after_name + 1));
    std::string state;
    pid_t parent = 0;
    fields >> state >> parent;
    return parent;
}

::testing::AssertionResult outcome(const ControlError& error) {
    if (error) {
        return ::testing::AssertionFailure() << *error;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

RunningProgram::RunningProgram(pid_t pid, std::filesystem::path output)
    : pid_(pid), output_(std::move(output)) {}

RunningProgram::RunningProgram(RunningProgram&& other) noexcept
    : pid_(other.pid_), status_(other.status_), output_(std::move(other.output_)) {
    other.pid_ = -1;
}

RunningProgram::~RunningProgram() {
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        reap(pid_, 5s);
    }
}

bool RunningProgram::running() {
    if (status_ || pid_ <= 0) {
        return false;
    }
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        return false;
    }
    return true;
}

std::optional<int> RunningProgram::wait_for_exit(std::chrono::milliseconds timeout) {
    if (!status_ && pid_ > 0) {
        status_ = reap(pid_, timeout);
        if (!status_) {
            status_ = -1;  // killed: there is nothing more to wait for
            return std::nullopt;
        }
    }
    if (!status_ || *status_ == -1 || !WIFEXITED(*status_)) {
        return std::nullopt;
    }
    return WEXITSTATUS(*status_);
}

std::string RunningProgram::output() const {
    return read_whole(output_);
}

HeadlessDisplay::HeadlessDisplay(DisplayStart how)
    : environment_(std::move(how.environment)),
      started_by_program_(how.started_by == DisplayStart::Starter::first_program) {
    std::error_code error;
    bin_ = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    socket_ = private_.path() / "display";
    if (how.x_display) {
        environment_.push_back("DISPLAY=" + *how.x_display);
        environment_.emplace_back("WAYLAND_DISPLAY");
    }
    if (started_by_program_) {
        return;
    }
    const auto log = private_.path() / "display.log";  // as display_output() reads it
    display_pid_ = spawn(bin_ / "numerix-display", how.arguments, private_.path(), socket_,
                         environment_, log, log);
    const auto give_up = std::chrono::steady_clock::now() + 10s;
    std::string reason;
    for (;;) {
        if (auto control = ControlClient::connect(socket_, reason)) {
            control_.emplace(std::move(*control));
            break;
        }
        int status = 0;
        const bool ended = ::waitpid(display_pid_, &status, WNOHANG) == display_pid_;
        if (ended || std::chrono::steady_clock::now() >= give_up) {
            if (!ended) {
                reap(display_pid_, 0ms);
            }
            display_pid_ = -1;
            throw std::runtime_error("the headless display did not start: " + read_whole(log));
        }
        std::this_thread::sleep_for(5ms);
    }
}

HeadlessDisplay::~HeadlessDisplay() {
    if (::testing::Test::HasFailure()) {
        tell_how_the_display_is();
    }
    // Whatever happened in the test, the display it started, or caused to start, goes with it.
    if (control_ || (started_by_program_ && reach_display())) {
        (void)control_->quit();
        control_.reset();
    }
    if (display_pid_ > 0) {
        reap(display_pid_, 5s);
    }
}

ControlClient& HeadlessDisplay::control() {
    if (!control_) {
        throw std::runtime_error("no display answers at " + socket_.string());
    }
    return *control_;
}

const ControlClient& HeadlessDisplay::control() const {
    return const_cast<HeadlessDisplay&>(*this).control();
}

bool HeadlessDisplay::reach_display() {
    if (!control_) {
        std::string reason;
        if (auto control = ControlClient::connect(socket_, reason)) {
            control_.emplace(std::move(*control));
        }
    }
    return control_.has_value();
}

void HeadlessDisplay::tell_how_the_display_is() {
    // The display's log goes with the test's folders; a failure seen only on a loaded machine is
    // often explained by it, or by the display having died.
    std::cerr << "numerix-display said: \"" << display_output() << "\"\n";
    if (display_pid_ <= 0) {
        return;  // a program started it: it is not the test's to wait for
    }
    int status = 0;
    if (::waitpid(display_pid_, &status, WNOHANG) != display_pid_) {
        std::cerr << "numerix-display is still running\n";
        return;
    }
    display_pid_ = -1;
    if (WIFSIGNALED(status)) {
        std::cerr << "numerix-display was ended by signal " << WTERMSIG(status) << " ("
                  << strsignal(WTERMSIG(status)) << ")\n";
    } else {
        std::cerr << "numerix-display ended with status " << WEXITSTATUS(status) << "\n";
    }
}

std::string HeadlessDisplay::display_output() const {
    return read_whole(private_.path() / "display.log");
}

RunningProgram HeadlessDisplay::start(const std::string& name,
                                      const std::vector<std::string>& arguments) {
    const std::filesystem::path program =
        name.find('/') == std::string::npos ? bin_ / name : std::filesystem::path{name};
    const auto output =
        private_.path() / (std::to_string(++outputs_) + "-" + program.filename().string() + ".out");
    RunningProgram started{
        spawn(program, arguments, folder(), socket_, environment_, output, output), output};
    // What the test does next (numerix-ctl wait-idle, say) may rely on the program being there.
    const auto give_up = std::chrono::steady_clock::now() + 10s;
    while (started.running() && !(reach_display() && connected_from(started.pid())) &&
           std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(1ms);
    }
    return started;
}

bool HeadlessDisplay::connected_from(pid_t ancestor) {
    std::istringstream lines(clients());
    std::string line;
    while (std::getline(lines, line)) {
        // A program of the process or of one it started (numerix starts the programs itself).
        for (pid_t pid = std::atoi(line.c_str()); pid > 1; pid = parent_of(pid)) {
            if (pid == ancestor) {
                return true;
            }
        }
    }
    return false;
}

::testing::AssertionResult HeadlessDisplay::move(Point position) {
    return outcome(control().move(position));
}

::testing::AssertionResult HeadlessDisplay::press(std::uint16_t button) {
    return outcome(control().press(button));
}

::testing::AssertionResult HeadlessDisplay::release(std::uint16_t button) {
    return outcome(control().release(button));
}

::testing::AssertionResult HeadlessDisplay::click(Point position, std::uint16_t button) {
    return outcome(control().click(position, button));
}

::testing::AssertionResult HeadlessDisplay::key(std::string_view name) {
    const auto press = key_from_name(name);
    if (!press) {
        return ::testing::AssertionFailure() << "unknown key " << name;
    }
    return outcome(control().key(*press));
}

::testing::AssertionResult HeadlessDisplay::key(KeyPress key) {
    return outcome(control().key(key));
}

::testing::AssertionResult HeadlessDisplay::wait_idle(std::chrono::milliseconds quiet,
                                                      std::chrono::milliseconds timeout) {
    // A program just started, or the next one of a session, is on its way.
    return outcome(control().wait_idle(quiet, timeout, ControlClient::NoProgram::wait_for_one));
}

::testing::AssertionResult HeadlessDisplay::quit() {
    const auto result = outcome(control().quit());
    control_.reset();
    return result;
}

std::vector<ToneRecord> HeadlessDisplay::tones() {
    std::string reason;
    const auto log = control().tone_log(reason);
    if (!log) {
        throw std::runtime_error("no tone log: " + reason);
    }
    std::vector<ToneRecord> tones;
    std::istringstream lines(*log);
    ToneRecord tone;
    std::string hz, ticks;
    while (lines >> tone.frequency_hz >> hz >> tone.duration_ticks >> ticks) {
        tones.push_back(tone);
    }
    return tones;
}

PointerReport HeadlessDisplay::pointer() {
    std::string reason;
    const auto report = control().pointer(reason);
    if (!report) {
        throw std::runtime_error("no pointer report: " + reason);
    }
    return *report;
}

std::string HeadlessDisplay::clients() {
    std::string reason;
    const auto list = control().client_list(reason);
    if (!list) {
        throw std::runtime_error("no client list: " + reason);
    }
    return *list;
}

::testing::AssertionResult HeadlessDisplay::shot(const std::filesystem::path& file,
                                                 bool with_pointer) {
    const auto shown_at = with_pointer ? pointer().shown_at() : std::nullopt;
    const Status written = write_shot(file, page(), shown_at);
    if (!written) {
        return ::testing::AssertionFailure() << written.error().describe();
    }
    return ::testing::AssertionSuccess();
}

CtlRun HeadlessDisplay::ctl(const std::vector<std::string>& arguments) {
    const auto out = private_.path() / (std::to_string(++outputs_) + "-ctl.out");
    const auto err = private_.path() / (std::to_string(outputs_) + "-ctl.err");
    const pid_t pid =
        spawn(bin_ / "numerix-ctl", arguments, folder(), socket_, environment_, out, err);
    const auto status = reap(pid, 30s);
    CtlRun run;
    run.status = status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    run.out = read_whole(out);
    run.err = read_whole(err);
    return run;
}

}  // namespace numerix::testing
