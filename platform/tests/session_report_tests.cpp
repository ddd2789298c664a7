// A program's report to its session: what it writes reaches the session's file whole, and the
// descriptor it is handed stays its own, never inherited by what it starts.

#include "platform/session_report.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace numerix {
namespace {

// The argument is the descriptor's number as decimal text, the same form that SessionReport::open
// takes.
int descriptor_of(const ReportFile& file) {
    return std::stoi(file.argument());
}

TEST(SessionReport, what_the_program_tells_the_session_reads_back) {
    std::string failure;
    std::optional<ReportFile> file = ReportFile::create(failure);
    ASSERT_TRUE(file) << failure;
    EXPECT_EQ(file->text(), "");
    // As the program inherits it: the same open file, under a descriptor of its own.
    const int inherited = ::dup(descriptor_of(*file));
    // The report takes over the number it is given: it goes on writing through a descriptor of its
    // own and closes this one, so the test must not close `inherited` itself.
    auto opened = SessionReport::open(std::to_string(inherited));
    ASSERT_TRUE(std::holds_alternative<SessionReport>(opened)) << std::get<std::string>(opened);
    const auto& report = std::get<SessionReport>(opened);
    report.tell("7:25,100,9,4,1,8:784\n");
    // The line ends differ on purpose: both must arrive unchanged, the second text after the
    // first, with nothing added.
    report.tell("4,357,357,10,3,12\r\n");
    EXPECT_EQ(file->text(), "7:25,100,9,4,1,8:784\n4,357,357,10,3,12\r\n");
    // F_GETFD fails on a closed descriptor. Anything opened in between could be given the same
    // number and make this check fail.
    EXPECT_EQ(::fcntl(inherited, F_GETFD), -1) << "the descriptor given is closed";
}

// The descriptors of this process open on a report file, each with its close-on-exec flag.
std::map<int, bool> report_descriptors() {
    std::map<int, bool> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // The error_code overload skips an unreadable link instead of throwing. The iterator's own
        // descriptor is listed here as well, and the name test below drops it.
        std::error_code error;
        const auto target = std::filesystem::read_symlink(entry.path(), error);
        // Linux shows such a link as "/memfd:", the name and then " (deleted)", so only the
        // beginning is compared.
        if (!error && target.string().starts_with("/memfd:numerix-report")) {
            const int fd = std::stoi(entry.path().filename().string());
            found[fd] = (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0;
        }
    }
    return found;
}

TEST(SessionReport, the_copy_it_keeps_is_closed_on_exec) {
    std::string failure;
    std::optional<ReportFile> file = ReportFile::create(failure);
    ASSERT_TRUE(file) << failure;
    const int session_side = descriptor_of(*file);
    // This one must survive exec, or the number passed to the program would lead nowhere.
    EXPECT_EQ(report_descriptors(), (std::map<int, bool>{{session_side, false}}))
        << "the program inherits it";
    // dup leaves close-on-exec off in the new descriptor, so a flag found set afterwards is the
    // work of open.
    auto opened = SessionReport::open(std::to_string(::dup(session_side)));
    ASSERT_TRUE(std::holds_alternative<SessionReport>(opened));
    std::map<int, bool> now = report_descriptors();
    // The session's descriptor and the report's copy; a third would be the duplicate left open.
    // The exact size also ensures that one entry remains for begin() after the erase.
    ASSERT_EQ(now.size(), 2u);
    now.erase(session_side);
    EXPECT_TRUE(now.begin()->second) << "the programs and the display it starts do not keep it";
}

TEST(SessionReport, a_descriptor_it_cannot_write_to_is_refused_with_the_reason) {
    const int read_only = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(read_only, 0);
    // Closing a fresh duplicate gives a number that is well formed but free. Nothing may open a
    // descriptor before the loop ends, or the number could become valid again.
    const int closed = ::dup(read_only);
    ::close(closed);
    struct Case {
        std::string given;
        std::string mistake;
    };
    // The first four are refused as texts that are not a descriptor number. The last two are
    // proper numbers whose descriptor is unusable, one closed and one open for reading only, and
    // the system's reason or the access mode is named.
    const Case cases[] = {
        {"", "--report-fd needs the number of an open descriptor, not "},
        {"x", "--report-fd needs the number of an open descriptor, not x"},
        {"-1", "--report-fd needs the number of an open descriptor, not -1"},
        {"3x", "--report-fd needs the number of an open descriptor, not 3x"},
        {std::to_string(closed), "--report-fd " + std::to_string(closed) + ": Bad file descriptor"},
        {std::to_string(read_only),
         "--report-fd " + std::to_string(read_only) + ": not open for writing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        auto opened = SessionReport::open(c.given);
        ASSERT_TRUE(std::holds_alternative<std::string>(opened));
        EXPECT_EQ(std::get<std::string>(opened), c.mistake);
    }
    ::close(read_only);
}

}  // namespace
}  // namespace numerix
