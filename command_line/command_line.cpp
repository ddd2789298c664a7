/*
 * Gives a command's arguments either a finished exit status or nothing, where nothing means the
 * command goes on with its work. Help and version go to standard output with status 0. Mistakes
 * are first built as text with the synopsis, then go through report, which adds the command's name
 * and gives status 2.
 */
#include "command_line.h"

#include <algorithm>
#include <cctype>
#include <iostream>

namespace numerix {

std::optional<int> CommandLine::standard_answer(std::span<const std::string> arguments) const {
    const auto options_end = std::find(arguments.begin(), arguments.end(), "--");
    for (auto argument = arguments.begin(); argument != options_end; ++argument) {
        if (*argument == "--help" || *argument == "-h") {
            std::cout << usage_ << std::flush;
            return 0;
        }
        if (*argument == "--version") {
            std::cout << name_ << " (NUMERIX) " << suite_version() << std::endl;
            return 0;
        }
    }
    return std::nullopt;
}

std::optional<int> CommandLine::standard_answer_only(std::span<const std::string> arguments) const {
    // Asked first, so "stray --help" prints the usage instead of refusing "stray".
    if (const auto answered = standard_answer(arguments)) {
        return answered;
    }
    if (arguments.empty()) {
        return std::nullopt;
    }
    const std::string& first = arguments.front();
    if (is_option(first)) {
        return unknown_option(first);
    }
    std::string what{"takes no arguments, not "};
    what += first;
    return mistake(what);
}

std::string CommandLine::mistake_text(std::string_view what) const {
    // The cut keeps the first of the two line ends: with a synopsis of 27 characters, 28 are
    // copied. A usage without a blank line is copied whole.
    const auto synopsis_end = usage_.find("\n\n");
    std::string text{what};
    text += '\n';
    text +=
        usage_.substr(0, synopsis_end == std::string_view::npos ? usage_.size() : synopsis_end + 1);
    return text;
}

int CommandLine::report(std::string_view mistake_text) const {
    std::cout.flush();
    std::cerr << name_ << ": " << mistake_text << std::flush;
    return usage_mistake_status;
}

int CommandLine::failure(const std::exception& error) const {
    std::cout.flush();
    std::cerr << name_ << ": " << error.what() << '\n' << std::flush;
    return 1;
}

int CommandLine::unknown_option(std::string_view option) const {
    std::string what{"unknown option "};
    what += option;
    return mistake(what);
}

bool is_option(std::string_view argument) {
    // The size test keeps "-" out and makes argument[1] valid; the cast matters because isdigit is
    // undefined for a negative char.
    return argument.size() > 1 && argument[0] == '-' &&
           !std::isdigit(static_cast<unsigned char>(argument[1]));
}

std::vector<std::string> arguments_of(int argc, char** argv) {
    // With argc 0 both ends are argv, which gives an empty list.
    return {argv + std::min(argc, 1), argv + argc};
}

std::string_view suite_version() {
    return NUMERIX_VERSION;
}

}  // namespace numerix
