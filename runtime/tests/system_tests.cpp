/*
 * Checks System against a scripted device whose keys and mouse states the tests queue, whose tones
 * and page they read back, and on whose own clock they compare lengths exactly. Key tests define,
 * bind and enable a trap, queue a key, then make a call and count handler runs. The tests that
 * start programs work in a temporary current folder, where a child leaves a file to show that it
 * ran, and they put PATH back after changing it.
 */
#include "runtime/system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/cp850.h"
#include "platform/process.h"
#include "testing/in_process/scripted_device.h"
#include "testing/temp_folder.h"

namespace numerix {
namespace {

using std::chrono::microseconds;

// Traps other than F1 compare flags exactly, so a trap and the press meant for it both carry this
// one.
constexpr std::uint8_t num_lock = key_flag::num_lock;

TEST(System, tone_waits_its_duration_in_clock_ticks_and_runs_traps_meanwhile) {
    ScriptedDevice device;
    System system{device};
    int escapes = 0;
    system.traps().define(15, num_lock, scan_code::escape);
    system.traps().bind(15, [&] { ++escapes; });
    system.traps().enable(15);

    const auto start = device.now();
    // 18.2 ticks at 18.2 ticks a second make exactly one second; the 1.82 below add 100 ms, hence
    // 1100 ms in all.
    system.tone(70, 18.2);
    EXPECT_EQ(device.now() - start, std::chrono::seconds{1});
    ASSERT_EQ(device.tones.size(), 1u);
    EXPECT_EQ(device.tones[0], (ToneRecord{70, 18.2}));

    device.queue_key({num_lock, scan_code::escape});
    system.tone(75, 1.82);
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(device.now() - start, std::chrono::milliseconds{1100});
}

TEST(System, delay_counts_are_microseconds) {
    ScriptedDevice device;
    System system{device};
    const auto start = device.now();
    system.delay_counts(5000);
    EXPECT_EQ(device.now() - start, microseconds{5000});
    system.delay_counts(700000);
    EXPECT_EQ(device.now() - start, microseconds{705000});
    // A negative count becomes a wait of zero, so the clock stays at 5000 + 700000 = 705000
    // microseconds.
    system.delay_counts(-3);
    EXPECT_EQ(device.now() - start, microseconds{705000});
}

TEST(System, a_delay_runs_its_after_service_step_once_the_traps_have_run_before_it_ends) {
    ScriptedDevice device;
    System system{device};
    int escapes = 0;
    system.traps().define(15, num_lock, scan_code::escape);
    system.traps().bind(15, [&] { ++escapes; });
    system.traps().enable(15);
    device.queue_key({num_lock, scan_code::escape});

    const auto start = device.now();
    std::vector<int> escapes_seen;
    system.delay_counts(700000, [&] {
        // Leaves out calls made once the time is up, so a non-empty list proves that the step ran
        // during the delay.
        if (device.now() - start < microseconds{700000}) {
            escapes_seen.push_back(escapes);
        }
    });
    ASSERT_FALSE(escapes_seen.empty()) << "nothing ran before the delay ended";
    EXPECT_EQ(escapes_seen.front(), 1);
    EXPECT_EQ(device.now() - start, microseconds{700000});
}

TEST(System, mouse_and_pointer_calls_service_traps_first) {
    ScriptedDevice device;
    System system{device};
    int enters = 0;
    system.traps().define(15, num_lock, scan_code::enter);
    system.traps().bind(15, [&] { ++enters; });
    system.traps().enable(15);
    device.queue_key({num_lock, scan_code::enter});
    device.queue_mouse({mouse_button::left, {3, 4}});
    // No service() call stands between queueing and this one, so the handler's run can come only
    // from mouse_status() itself.
    EXPECT_EQ(system.mouse_status(), (MouseState{mouse_button::left, {3, 4}}));
    EXPECT_EQ(enters, 1);
    system.show_pointer();
    system.hide_pointer();
    EXPECT_EQ(device.pointer_counter, -1);
}

TEST(System, end_unwinds_with_program_end) {
    ScriptedDevice device;
    System system{device};
    EXPECT_THROW(system.end(), ProgramEnd);
}

TEST(System, fail_reports_on_stderr_and_the_bottom_row_without_running_traps) {
    ScriptedDevice device;
    System system{device};
    int escapes = 0;
    system.traps().define(15, num_lock, scan_code::escape);
    system.traps().bind(15, [&] { ++escapes; });
    system.traps().enable(15);
    system.screen().text_position(30, 1);
    system.screen().print(std::string(80, 'x'));
    // Queued after the last canvas call, so the key is still waiting when fail() starts and would
    // fire if its drawing ran traps.
    device.queue_key({num_lock, scan_code::escape});

    const FileError error{"chi.dat", "cannot open", "No such file or directory"};
    ::testing::internal::CaptureStderr();
    try {
        system.fail(error);
        ADD_FAILURE() << "fail returned";
    } catch (const ProgramFailure& failure) {
        EXPECT_EQ(failure.error.describe(), error.describe());
    }
    const std::string printed = ::testing::internal::GetCapturedStderr();
    // The search starts at the colon because the name before it is that of the test executable.
    EXPECT_NE(printed.find(": chi.dat: cannot open: No such file or directory\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(escapes, 0);

    std::string row;
    // Text rows count from 1 in text_position() and from 0 here, so index 29 is row 30.
    for (const TextCell& cell : device.page().text[29]) {
        row += static_cast<char>(cell.character);
    }
    EXPECT_NE(row.find("chi.dat: cannot open: No such file or directory"), std::string::npos)
        << row;
    // Holds only while neither the error's words nor the test executable's name contains an x.
    EXPECT_EQ(row.find('x'), std::string::npos) << "the row is painted whole";
}

// A device that knows its display's address, as the real client does.
struct AddressedDevice : ScriptedDevice {
    std::string display_socket() const override { return "/run/test-display"; }
};

struct RunProgramTest : ::testing::Test {
    testing::TempFolder folder;
    std::filesystem::path previous = std::filesystem::current_path();

    void SetUp() override { std::filesystem::current_path(folder.path()); }
    // Leaves the temporary folder before the fixture's members, and the folder with them, are
    // destroyed.
    void TearDown() override { std::filesystem::current_path(previous); }
};

TEST_F(RunProgramTest, finds_a_program_next_to_the_executable_and_hands_it_the_display) {
    AddressedDevice device;
    System system{device};
    ASSERT_TRUE(
        std::filesystem::exists(std::filesystem::path(NUMERIX_BIN_DIR) / "numerix_test_child"))
        << "the test child is built with the tests";
    system.run_program("numerix_test_child");
    // The file can be checked at once because run_program() returns after the child has ended.
    ASSERT_TRUE(folder.contains("child-ran"));
    EXPECT_EQ(folder.read("child-ran"), "/run/test-display\n");
}

TEST_F(RunProgramTest, reports_a_program_it_cannot_start_and_goes_on) {
    ScriptedDevice device;
    System system{device};
    // Found on PATH but not a program: exec itself fails.
    folder.write("broken", "not a program\n");
    ::chmod((folder / "broken").c_str(), 0755);
    const char* old_path = std::getenv("PATH");
    // Copied before setenv(), which may invalidate the pointer that getenv() gave.
    const std::string saved = old_path ? old_path : "";
    ::setenv("PATH", folder.path().c_str(), 1);

    ::testing::internal::CaptureStderr();
    system.run_program("no-such-program");
    // The execute bit lets the search accept this file; having neither a binary header nor a #!
    // line, it is then refused by the system.
    system.run_program("broken");
    const std::string printed = ::testing::internal::GetCapturedStderr();
    ::setenv("PATH", saved.c_str(), 1);

    EXPECT_NE(printed.find("no-such-program: cannot start"), std::string::npos) << printed;
    EXPECT_NE(printed.find("broken: cannot start: Exec format error"), std::string::npos)
        << printed;
    system.screen().plot({0, 0});  // the caller goes on
}

TEST_F(RunProgramTest, the_current_folder_is_searched_only_when_path_names_it) {
    ScriptedDevice device;
    System system{device};
    // A name of its own, so the copy can't be found next to the test executable and only the
    // current folder holds it.
    std::filesystem::copy_file(std::filesystem::path(NUMERIX_BIN_DIR) / "numerix_test_child",
                               folder / "here_child");
    const char* old_path = std::getenv("PATH");
    const std::string saved = old_path ? old_path : "";

    ::setenv("PATH", "/nonexistent::", 1);
    ::testing::internal::CaptureStderr();
    // The empty entries after the first colon, which a shell would read as the current folder,
    // must find nothing here.
    system.run_program("here_child");
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(folder.contains("child-ran"));

    ::setenv("PATH", ".", 1);
    system.run_program("here_child");
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_TRUE(folder.contains("child-ran"));
}

// Folders usually carry the execute bit too, so the search has to tell a folder from a file and go
// on to the next PATH entry.
TEST_F(RunProgramTest, a_folder_of_the_program_s_name_is_passed_over_for_the_program_itself) {
    std::filesystem::create_directories(folder / "first" / "lone_program");
    std::filesystem::create_directories(folder / "second");
    std::filesystem::copy_file(std::filesystem::path(NUMERIX_BIN_DIR) / "numerix_test_child",
                               folder / "second" / "lone_program");
    const char* old_path = std::getenv("PATH");
    const std::string saved = old_path ? old_path : "";
    ::setenv("PATH", ((folder / "first").string() + ":" + (folder / "second").string()).c_str(), 1);
    const auto found = find_program("lone_program");
    const auto missing = find_program("no-such-program");
    ::setenv("PATH", saved.c_str(), 1);

    EXPECT_EQ(found, folder / "second" / "lone_program");
    EXPECT_EQ(missing, std::nullopt);
}

}  // namespace
}  // namespace numerix
