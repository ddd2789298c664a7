#pragma once
// What a program of a session tells the session (`numerix`) that started it: lire the record it
// chose with "Jouer", jeu the score line of a round played to its end. The session hands the
// program an open descriptor, named on its command line ("--report-fd FD"), and reads what was
// written there once the program has ended. So the session reads none of the data folder's
// shared files for it: not "ouv.dat", which another session's "Jouer" may rewrite in between,
// nor "scores.dat", which every session's rounds make longer.
//
// The session's side is a ReportFile: a file in memory, without a name, so nothing is left
// behind however either side ends, and a writer never waits on it.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace numerix {

class SessionReport {
  public:
    SessionReport() = default;  // a program started by hand tells no one
    // The descriptor `fd` (its number in decimal), which must be open for writing. The report
    // keeps a copy of it that the programs and the display this one starts do not inherit, and
    // closes the one given (unless it is a standard stream). What is wrong otherwise.
    static std::variant<SessionReport, std::string> open(std::string_view fd);
    // The same for a program's `--report-fd FD`: opened into `report`. What is wrong otherwise.
    static std::optional<std::string> open_into(SessionReport& report, std::string_view fd);

    SessionReport(SessionReport&& other) noexcept;
    SessionReport& operator=(SessionReport&& other) noexcept;
    SessionReport(const SessionReport&) = delete;
    SessionReport& operator=(const SessionReport&) = delete;
    ~SessionReport();

    // Writes `text` whole. A session gone meanwhile is no fault of the program's: it is not
    // reported.
    void tell(std::string_view text) const;

  private:
    explicit SessionReport(int fd) : fd_(fd) {}
    int fd_ = -1;
};

class ReportFile {
  public:
    // A new empty one, or nothing with the system's reason in `failure`.
    static std::optional<ReportFile> create(std::string& failure);

    ReportFile(ReportFile&& other) noexcept;
    ReportFile& operator=(ReportFile&&) = delete;
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;
    ~ReportFile();

    // The descriptor to hand to the program: its number, for "--report-fd". It is inherited by
    // the programs started while the ReportFile lives.
    std::string argument() const { return std::to_string(fd_); }
    // Everything written to it so far, up to 64 KiB.
    std::string text() const;

  private:
    explicit ReportFile(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace numerix
