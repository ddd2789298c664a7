#pragma once
// Records for the data layer's tests, and a way to run initdata and purge in a folder.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/data_set.h"
#include "data/record.h"
#include "platform/text_file.h"
#include "testing/data_set/data_set_files.h"
#include "testing/temp_folder.h"

namespace numerix::fixture {

// A Record as entry saves it: six values, the rest 0.
inline Record numbered(int number, std::array<int, 3> digits = {1, 2, 3}) {
    Record record;
    record.digits = digits;
    record.values = {1, 2, 3, 25, 50, 100};
    record.number = number;
    return record;
}

inline std::vector<int> numbers_of(const std::vector<Record>& records) {
    std::vector<int> numbers;
    for (const Record& record : records) {
        numbers.push_back(record.number);
    }
    return numbers;
}

// Every file of the folder with its bytes, to show that an operation changed nothing.
inline std::map<std::string, std::string> snapshot(const testing::TempFolder& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : folder.file_names()) {
        files[name] = folder.read(name);
    }
    return files;
}

// No file may grow past `limit` bytes while a FullDisk lives, as when the disk is full; a
// program started meanwhile inherits the limit.
class FullDisk {
  public:
    explicit FullDisk(rlim_t limit) : ignore_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit full = before_;
        full.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, ignore_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    void (*ignore_)(int);
    rlimit before_{};
};

namespace crash {
constexpr int killed_status = 99;
inline int steps_before_kill = 0;

inline void kill_at_counted_step(FileStep, const std::filesystem::path&,
                                 const std::filesystem::path&) {
    if (--steps_before_kill == 0) {
        _exit(killed_status);
    }
}
}  // namespace crash

// Runs `operation` in a child process that dies at its `step`th file step; true when it died.
inline bool killed_at_step(const testing::TempFolder& folder, int step,
                           const std::function<bool(DataSet&)>& operation) {
    pid_t child = fork();
    if (child == 0) {
        crash::steps_before_kill = step;
        set_file_step_hook(crash::kill_at_counted_step);
        DataSet data(folder.path());
        _exit(operation(data) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 1) << "the operation failed without being killed";
    return WEXITSTATUS(status) == crash::killed_status;
}

struct ProgramRun {
    int exit_status = -1;
    std::string errors;  // what the program wrote on standard error
};

// Runs one of the suite's executables with `folder` as its current folder.
inline ProgramRun run_program(const std::string& name, const testing::TempFolder& folder) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        return {};
    }
    pid_t child = fork();
    if (child == 0) {
        dup2(pipe_ends[1], STDERR_FILENO);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        std::string program = std::string(NUMERIX_BIN_DIR) + "/" + name;
        if (chdir(folder.path().c_str()) == 0) {
            execl(program.c_str(), name.c_str(), static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    close(pipe_ends[1]);
    ProgramRun run;
    char buffer[256];
    ssize_t count;
    while ((count = read(pipe_ends[0], buffer, sizeof buffer)) > 0) {
        run.errors.append(buffer, static_cast<std::size_t>(count));
    }
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace numerix::fixture
