#pragma once
// The answers every command of the suite gives on its command line, as Linux commands do:
// `--help` (or `-h`) prints the usage on standard output and `--version` the version, both with
// exit status 0 and before anything else happens (no display is needed for them); a mistake
// names what is wrong on standard error, followed by the synopsis, with exit status 2.
//
//     int main(int argc, char** argv) {
//         const auto arguments = numerix::arguments_of(argc, argv);
//         if (const auto answered = solve_command.standard_answer(arguments)) {
//             return *answered;
//         }
//         ...
//         return solve_command.unknown_option(argument);  // "numerix-solve: unknown option -x"
//
// Depends on nothing else of the suite, so every program can use it.

#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace numerix {

// The exit status of a command line that cannot be followed.
constexpr int usage_mistake_status = 2;

class CommandLine {
  public:
    // `usage` starts with the synopsis ("usage: ..." lines up to the first blank line), then
    // says what the command does; it ends with a line end.
    constexpr CommandLine(std::string_view name, std::string_view usage)
        : name_(name), usage_(usage) {}

    std::string_view name() const { return name_; }
    std::string_view usage() const { return usage_; }

    // For --help, -h or --version anywhere before a "--": prints the usage or the version on
    // standard output and gives exit status 0. Nothing otherwise.
    std::optional<int> standard_answer(std::span<const std::string> arguments) const;
    // For a command that takes no arguments: the standard answer, or the mistake of the first
    // argument. Nothing when there are none.
    std::optional<int> standard_answer_only(std::span<const std::string> arguments) const;

    // What is wrong followed by the synopsis: the text of a mistake, without the command's name.
    std::string mistake_text(std::string_view what) const;
    // Prints a mistake_text on standard error after the command's name; gives
    // usage_mistake_status.
    int report(std::string_view mistake_text) const;
    int mistake(std::string_view what) const { return report(mistake_text(what)); }
    int unknown_option(std::string_view option) const;

    // What a command whose main is a function-try-block gives for an exception nothing else
    // caught (a memory allocation that failed, say): its name and what the exception says on
    // standard error, and exit status 1, rather than an abort and a core dump.
    //
    //     int main(int argc, char** argv) try {
    //         ...
    //     } catch (const std::exception& error) {
    //         return command.failure(error);
    //     }
    int failure(const std::exception& error) const;

  private:
    std::string_view name_;
    std::string_view usage_;
};

// An argument that reads as an option ("-x", "--name"), not "-" (standard input) nor a
// negative number.
bool is_option(std::string_view argument);

// The arguments after the program's name.
std::vector<std::string> arguments_of(int argc, char** argv);

// The suite's version, as --version prints it.
std::string_view suite_version();

}  // namespace numerix
