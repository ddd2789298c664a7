// The display with its SDL2 window on a virtual X server: the path a person's click takes.
// Skipped, saying why, where Xvfb is not installed.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "data/data_set.h"
#include "data/record.h"
#include "data/scores.h"
#include "display/tests/hostile_page.h"
#include "display/tests/window_pixels.h"
#include "gfx/pointer_arrow.h"
#include "ipc/control_client.h"
#include "platform/process.h"
#include "testing/data_set/data_set_files.h"
#include "testing/headless/headless.h"
#include "testing/shell_run.h"
#include "testing/temp_folder.h"

namespace numerix {
namespace {

using namespace std::chrono_literals;

// Why the real-window tests cannot run here, if they cannot.
std::optional<std::string> missing_tools() {
    if (testing::on_path("Xvfb") && testing::on_path("xdotool")) {
        return std::nullopt;
    }
    return "Xvfb or xdotool is not installed: the real-window test needs both "
           "(scripts/install-deps installs them)";
}

std::string read_all(const std::filesystem::path& file) {
    std::unique_ptr<FILE, int (*)(FILE*)> in{std::fopen(file.c_str(), "r"), &std::fclose};
    std::string text;
    for (int c = 0; in && (c = std::fgetc(in.get())) != EOF;) {
        text += static_cast<char>(c);
    }
    return text;
}

// An Xvfb server on a display number of its own, stopped when it goes.
class VirtualScreen {
  public:
    VirtualScreen() {
        // Parallel tests each start one: try numbers until one is free.
        for (int attempt = 0; attempt < 40 && name_.empty(); ++attempt) {
            start((::getpid() * 7 + attempt * 131) % 30000 + 200);
        }
    }
    ~VirtualScreen() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    // ":N", or empty when Xvfb did not start.
    const std::string& name() const { return name_; }

  private:
    void start(int number) {
        const std::string display = ":" + std::to_string(number);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        std::string xvfb = testing::run_shell("command -v Xvfb").out;
        xvfb.erase(xvfb.find_last_not_of('\n') + 1);
        pid_ = start_process(
                   {.program = xvfb,
                    .arguments = {display, "-screen", "0", "1400x1100x24", "-nolisten", "tcp"},
                    .standard_streams = {-1, null, null}})
                   .pid;
        ::close(null);
        if (pid_ < 0) {
            return;
        }
        // Ours once its lock file names it and it answers; a server that finds the number taken
        // ends at once.
        const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        const std::string ask =
            "DISPLAY=" + display + " xdotool getdisplaygeometry >/dev/null 2>&1";
        for (int attempt = 0; attempt < 400; ++attempt) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            if (std::atoi(read_all(lock).c_str()) == pid_ && std::system(ask.c_str()) == 0) {
                name_ = display;
                return;
            }
            ::usleep(10000);
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    std::string name_;
};

// Runs an xdotool command line on `screen`: its output and whether it succeeded.
std::pair<bool, std::string> xdotool(const VirtualScreen& screen, const std::string& arguments) {
    const testing::ShellRun run =
        testing::run_shell("DISPLAY=" + screen.name() + " xdotool " + arguments + " 2>&1");
    return {run.status == 0, run.out};
}

// A display that the first program the test starts starts itself, as a person's does, with
// `environment` for it and the programs.
testing::DisplayStart started_by_program(std::vector<std::string> environment,
                                         std::optional<std::string> x_display = std::nullopt) {
    return {.environment = std::move(environment),
            .x_display = std::move(x_display),
            .started_by = testing::DisplayStart::Starter::first_program};
}

// Nowhere to show a window: no X server, no Wayland desktop.
const std::vector<std::string> no_desktop{"DISPLAY", "WAYLAND_DISPLAY"};

// Presses keys (xdotool key names) on the window, which has the focus.
::testing::AssertionResult press_keys(const VirtualScreen& screen, const std::string& id,
                                      const std::string& keys) {
    const auto [sent, output] = xdotool(screen, "windowfocus --sync " + id + " key " + keys);
    return sent ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << output;
}

// Whether row `row` of the text grid comes to hold `text` within two seconds (a key reaches the
// display within a frame or two of the X server).
::testing::AssertionResult row_holds(testing::HeadlessDisplay& display, int row,
                                     const std::string& text) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (display.text_row(row).find(text) != std::string::npos) {
            return ::testing::AssertionSuccess();
        }
        ::usleep(10000);
    }
    return ::testing::AssertionFailure() << "row " << row << " is " << display.text_row(row);
}

// The window's title once it holds `notice` (within two seconds): the F12 that put it there has
// been handled, and so have the keys before it. Empty if it never does.
std::optional<std::string> title_once(const VirtualScreen& screen, const std::string& id,
                                      const std::string& notice) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        const std::string title = xdotool(screen, "getwindowname " + id).second;
        if (title.find(notice) != std::string::npos) {
            return title;
        }
        ::usleep(10000);
    }
    return std::nullopt;
}

// The screenshots (numerix-*.png) in `folder`.
std::vector<std::filesystem::path> screenshots_in(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("numerix-") && name.ends_with(".png")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// What the person sees at a few pixels of the window.
struct SeenPixel {
    Point window;
    Colour colour;
};

void expect_window_shows(const WindowPixels& seen, std::initializer_list<SeenPixel> pixels) {
    for (const SeenPixel& pixel : pixels) {
        EXPECT_EQ(seen.wait_for(pixel.window, pixel.colour), rgb_of(pixel.colour))
            << "window pixel " << pixel.window.x << "," << pixel.window.y;
    }
}

TEST(StartingTheDisplay, a_program_with_no_screen_to_be_had_says_how_to_play_in_a_browser) {
    // The display the program starts cannot open its window.
    testing::HeadlessDisplay display{started_by_program(no_desktop)};
    auto probe = display.start("display-probe");
    EXPECT_EQ(probe.wait_for_exit(20s), 1);
    const std::string message = probe.output();
    EXPECT_NE(message.find("numerix-display: cannot open a window"), std::string::npos) << message;
    EXPECT_NE(message.find("run `numerix --web PORT`"), std::string::npos) << message;
    EXPECT_FALSE(std::filesystem::exists(display.socket())) << "no display is left listening";
}

// How ProgramInWindow runs: the program on a display with its window at `scale`, after the
// programs `before` have run to their end (initdata, say), with `environment` added for the
// display and the programs.
struct WindowRun {
    int scale = 1;
    std::string program = "display-probe";
    std::vector<std::string> arguments{};
    std::vector<std::string> before{};
    // Puts the data files in place first, when given.
    std::function<void(testing::HeadlessDisplay&)> prepare{};
    std::vector<std::string> environment{"SDL_AUDIODRIVER=dummy"};
};

// A program on a display with its window on a virtual screen; `id` is the window's X id, empty
// with `problem` when something did not start.
struct ProgramInWindow {
    explicit ProgramInWindow(const WindowRun& run)
        : display{{.arguments = {"--scale", std::to_string(run.scale)},
                   .environment = run.environment,
                   .x_display = screen.name()}},
          program{run_after(display, run)} {
        if (screen.name().empty()) {
            problem = "Xvfb did not start";
        } else if (!display.wait_idle()) {
            problem = run.program + " did not come to wait for input: " + program.output();
        } else if (const auto [found, window] = xdotool(screen, "search --sync --name '^NUMERIX$'");
                   !found) {
            problem = "no window named NUMERIX: " + window;
        } else {
            id = window.substr(0, window.find('\n'));
        }
    }

    static testing::RunningProgram run_after(testing::HeadlessDisplay& display,
                                             const WindowRun& run) {
        if (run.prepare) {
            run.prepare(display);
        }
        for (const auto& first : run.before) {
            display.start(first).wait_for_exit();
        }
        return display.start(run.program, run.arguments);
    }

    VirtualScreen screen;
    testing::HeadlessDisplay display;
    testing::RunningProgram program;
    std::string id;
    std::string problem;
};

TEST(RealWindow, a_program_starts_the_display_with_the_largest_scale_that_fits) {
    if (const auto missing = missing_tools()) {
        GTEST_SKIP() << *missing;
    }
    VirtualScreen screen;
    ASSERT_FALSE(screen.name().empty()) << "Xvfb did not start";
    testing::HeadlessDisplay display{started_by_program({"SDL_AUDIODRIVER=dummy"}, screen.name())};
    auto probe = display.start("display-probe");
    ASSERT_TRUE(display.wait_idle()) << probe.output();

    // 1400x1100 holds 640x480 twice but not three times.
    const auto [found, window] = xdotool(screen, "search --sync --name '^NUMERIX$'");
    ASSERT_TRUE(found) << window;
    const auto geometry =
        xdotool(screen, "getwindowgeometry " + window.substr(0, window.find('\n')));
    EXPECT_NE(geometry.second.find("Geometry: 1280x960"), std::string::npos) << geometry.second;

    EXPECT_TRUE(display.key("escape"));
    EXPECT_EQ(probe.wait_for_exit(20s), 0);
    // The display outlives the program that started it, until it is told to go.
    EXPECT_TRUE(display.quit());
    for (int attempt = 0; attempt < 500 && std::filesystem::exists(display.socket()); ++attempt) {
        ::usleep(10000);
    }
    EXPECT_FALSE(std::filesystem::exists(display.socket()));
}

TEST(RealWindow, at_scale_2_a_click_reaches_the_program_and_the_page_shows_in_2x2_blocks) {
    if (const auto missing = missing_tools()) {
        GTEST_SKIP() << *missing;
    }
    ProgramInWindow window{{.scale = 2}};
    ASSERT_FALSE(window.id.empty()) << window.problem;
    auto& [screen, display, probe, id, problem] = window;
    const auto geometry = xdotool(screen, "getwindowgeometry " + id);
    EXPECT_NE(geometry.second.find("Geometry: 1280x960"), std::string::npos) << geometry.second;

    // Window pixel (201, 101) is page pixel (100, 50) at scale 2.
    const auto clicked = xdotool(screen, "mousemove --window " + id + " 201 101 click 1");
    ASSERT_TRUE(clicked.first) << clicked.second;
    ASSERT_TRUE(display.wait_idle());
    EXPECT_EQ(display.text_row(3), "appuis 1 relâchés 1");
    EXPECT_EQ(display.text_row(4), "appui 100 50");
    EXPECT_EQ(display.pointer().position, (Point{100, 50}));

    // What the person sees: each page pixel as a 2x2 block, the pointer drawn over the page.
    const WindowPixels seen{screen.name(), std::stoul(id)};
    const Point fill = Point{100, 50} + Point{1, 2};  // a white pixel of the arrow
    ASSERT_EQ(pointer_arrow[2][1], 'o');
    expect_window_shows(seen, {
                                  {{2 * 20, 2 * 20}, Colour::red},
                                  {{2 * 20 + 1, 2 * 20 + 1}, Colour::red},
                                  {{2 * 49 + 1, 2 * 29 + 1}, Colour::red},
                                  {{2 * 50, 2 * 30}, Colour::black},
                                  {{2 * fill.x, 2 * fill.y}, Colour::white},
                                  {{2 * fill.x + 1, 2 * fill.y + 1}, Colour::white},
                              });
    EXPECT_EQ(display.pixel(fill), index_of(Colour::black)) << "the page itself has no pointer";

    ASSERT_TRUE(display.key("escape"));
    EXPECT_EQ(probe.wait_for_exit(), 0) << probe.output();
}

TEST(RealWindow, a_scale_too_large_is_cut_down_and_a_window_too_small_shows_the_whole_page) {
    if (const auto missing = missing_tools()) {
        GTEST_SKIP() << *missing;
    }
    ProgramInWindow window{{.scale = 5}};
    ASSERT_FALSE(window.id.empty()) << window.problem;
    auto& [screen, display, probe, id, problem] = window;
    // 1400x1100 holds 640x480 twice but not five times.
    const auto geometry = xdotool(screen, "getwindowgeometry " + id);
    EXPECT_NE(geometry.second.find("Geometry: 1280x960"), std::string::npos) << geometry.second;
    EXPECT_EQ(display.display_output(),
              "numerix-display: --scale 5 does not fit the desktop (1400x1100), using 2\n");
    EXPECT_EQ(x_minimum_size(screen.name(), std::stoul(id)), (std::pair{640, 480}));

    // Without a window manager nothing holds the minimum: the page is scaled down to 400x300.
    ASSERT_TRUE(xdotool(screen, "windowsize --sync " + id + " 400 300").first);
    const WindowPixels seen{screen.name(), std::stoul(id)};
    expect_window_shows(
        seen,
        {
            {{20, 12}, Colour::red},     // page 32,19 in the red box (cut off, it would be 140,102)
            {{35, 12}, Colour::black},   // page 56,19, right of the box
            {{4, 12}, Colour::black},    // page 7,19, left of it
            {{395, 12}, Colour::black},  // the page's right edge is in the window
        });
    ASSERT_TRUE(display.key("escape"));
    EXPECT_EQ(probe.wait_for_exit(), 0) << probe.output();
}

TEST(RealWindow, a_page_drawn_while_the_display_sleeps_is_shown_once_the_program_waits) {
    if (const auto missing = missing_tools()) {
        GTEST_SKIP() << *missing;
    }
    ProgramInWindow window{{}};
    ASSERT_FALSE(window.id.empty()) << window.problem;
    auto& [screen, display, probe, id, problem] = window;

    // F1: the probe prints "attente" on row 7, then clears the row after a delay of five
    // seconds, during which nothing comes to the display. Only the word the probe sends before
    // its next wait, that it drew, tells the display to look at the page again.
    ASSERT_TRUE(display.key("f1"));
    ASSERT_TRUE(row_holds(display, 7, "attente"));
    std::optional<Point> lit;
    for (int y = 6 * 16; y < 7 * 16 && !lit; ++y) {
        for (int x = 0; x < 7 * 8 && !lit; ++x) {
            if (display.pixel({x, y}) == index_of(Colour::white)) {
                lit = Point{x, y};
            }
        }
    }
    ASSERT_TRUE(lit) << "no white pixel in \"attente\"";
    const WindowPixels seen{screen.name(), std::stoul(id)};
    EXPECT_EQ(seen.wait_for(*lit, Colour::white), rgb_of(Colour::white));

    for (int attempt = 0; attempt < 1000 && !display.text_row(7).empty(); ++attempt) {
        ::usleep(10000);
    }
    ASSERT_EQ(display.text_row(7), "") << "the delay never ended";
    EXPECT_EQ(seen.wait_for(*lit, Colour::black), rgb_of(Colour::black))
        << "the window still shows \"attente\"";
    ASSERT_TRUE(display.key("escape"));
    EXPECT_EQ(probe.wait_for_exit(), 0) << probe.output();
}

TEST(RealWindow, f12_saves_the_page_and_the_title_says_so_for_a_while) {
    if (const auto missing = missing_tools()) {
        GTEST_SKIP() << *missing;
    }
    ProgramInWindow window{{}};
    ASSERT_FALSE(window.id.empty()) << window.problem;
    auto& [screen, display, probe, id, problem] = window;

    ASSERT_TRUE(press_keys(screen, id, "F12"));
    // The title names the picture once it is written, by its full path.
    const auto title = title_once(screen, id, " enregistré");
    ASSERT_TRUE(title) << "no notice in the title";
    const auto saved = screenshots_in(display.display_folder());
    ASSERT_EQ(saved.size(), 1u) << "one screenshot in the display's folder";
    EXPECT_NE(title->find(saved[0].string() + " enregistré"), std::string::npos) << *title;
    EXPECT_TRUE(xdotool(screen, "search --sync --name '^NUMERIX$'").first)
        << "the title comes back after two seconds";

    ASSERT_TRUE(display.key("escape"));
    EXPECT_EQ(probe.wait_for_exit(), 0) << probe.output();
}

TEST(RealWindow, f12_in_a_session_saves_in_the_folder_numerix_was_started_from) {
    if (const auto missing = missing_tools()) {
        GTEST_SKIP() << *missing;
    }
    VirtualScreen screen;
    ASSERT_FALSE(screen.name().empty()) << "Xvfb did not start";
    // The person types `numerix entry` in display.folder(); the display's socket and the
    // session's messages are kept aside. entry, in the data folder numerix-data, starts the
    // display there.
    testing::HeadlessDisplay display{started_by_program({"SDL_AUDIODRIVER=dummy"}, screen.name())};
    auto session = display.start("numerix", {"entry"});
    ASSERT_TRUE(display.wait_idle()) << session.output();
    const std::filesystem::path& started_in = display.folder();
    const auto [found, window] = xdotool(screen, "search --sync --name '^NUMERIX$'");
    ASSERT_TRUE(found) << window;
    const std::string id = window.substr(0, window.find('\n'));

    ASSERT_TRUE(press_keys(screen, id, "F12"));
    const auto title = title_once(screen, id, " enregistré");
    ASSERT_TRUE(title) << "no notice in the title";
    const auto saved = screenshots_in(started_in);
    ASSERT_EQ(saved.size(), 1u) << "one screenshot where numerix was started";
    EXPECT_NE(title->find(saved[0].string() + " enregistré"), std::string::npos) << *title;
    EXPECT_TRUE(screenshots_in(started_in / "numerix-data").empty());

    ASSERT_TRUE(press_keys(screen, id, "Escape"));
    EXPECT_EQ(session.wait_for_exit(20s), 0) << session.output();
}

TEST(RealWindow, the_window_a_session_opened_closes_with_it_even_when_numerix_is_killed) {
    if (const auto missing = missing_tools()) {
        GTEST_SKIP() << *missing;
    }
    VirtualScreen screen;
    ASSERT_FALSE(screen.name().empty()) << "Xvfb did not start";
    testing::HeadlessDisplay display{started_by_program({"SDL_AUDIODRIVER=dummy"}, screen.name())};
    auto session = display.start("numerix", {"entry"});
    ASSERT_TRUE(display.wait_idle()) << session.output();
    ASSERT_TRUE(xdotool(screen, "search --sync --name '^NUMERIX$'").first);

    ::kill(session.pid(), SIGKILL);  // numerix cannot end its display itself
    EXPECT_EQ(session.wait_for_exit(20s), std::nullopt);
    // The window closes first, then the display removes its socket as it ends.
    bool window_shown = true;
    bool socket_left = true;
    for (int attempt = 0; attempt < 500 && (window_shown || socket_left); ++attempt) {
        window_shown = xdotool(screen, "search --name '^NUMERIX$'").first;
        socket_left = std::filesystem::exists(display.socket());
        ::usleep(10000);
    }
    EXPECT_FALSE(window_shown) << "the session's window stays on the desktop";
    EXPECT_FALSE(socket_left) << "the session's display is still there";
}

TEST(RealWindow, the_terminal_hears_the_displays_own_words_only) {
    if (const auto missing = missing_tools()) {
        GTEST_SKIP() << *missing;
    }
    // No runtime folder and a sound device that is not there: SDL's back ends would complain.
    const std::vector<std::string> unsettled{"XDG_RUNTIME_DIR=", "SDL_AUDIODRIVER=alsa",
                                             "AUDIODEV=numerix-no-such-device"};
    {
        ProgramInWindow window{{.environment = unsettled}};
        ASSERT_FALSE(window.id.empty()) << window.problem;
        const std::string said = window.display.display_output();
        EXPECT_TRUE(said.starts_with("numerix-display: no sound device (")) << said;
        EXPECT_TRUE(said.ends_with("), the tones are silent\n")) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        ASSERT_TRUE(window.display.key("escape"));
    }
    // Nowhere to show a window: the display's two lines and the program's own.
    std::vector<std::string> environment = unsettled;
    environment.insert(environment.end(), no_desktop.begin(), no_desktop.end());
    testing::HeadlessDisplay display{started_by_program(environment)};
    auto probe = display.start("display-probe");
    EXPECT_EQ(probe.wait_for_exit(20s), 1);
    EXPECT_EQ(probe.output(),
              "numerix-display: cannot open a window: there is no screen to show a window on (no "
              "X11 or Wayland display)\n"
              "To play without a desktop, run `numerix --web PORT` and open the address it "
              "prints in a web browser.\n"
              "display-probe: numerix-display could not start (its message is above)\n");
}

TEST(RealWindow, a_client_that_resizes_or_seals_the_page_harms_neither_the_window_nor_the_others) {
    if (const auto missing = missing_tools()) {
        GTEST_SKIP() << *missing;
    }
    ProgramInWindow window{{}};
    ASSERT_FALSE(window.id.empty()) << window.problem;
    auto& [screen, display, probe, id, problem] = window;
    const WindowPixels seen{screen.name(), std::stoul(id)};
    int presses = 0;
    for (const testing::PageHarm& harm : testing::page_harms()) {
        ASSERT_TRUE(testing::harm_the_page(display, harm));
        // The probe draws the click, and the window presents the page it drew on.
        ASSERT_TRUE(testing::display_still_serves(display, ++presses)) << "the page " << harm.what;
        expect_window_shows(seen, {{{20, 20}, Colour::red}});
    }
    ASSERT_TRUE(display.key("escape"));
    EXPECT_EQ(probe.wait_for_exit(), 0) << probe.output();
}

TEST(RealWindow, with_numlock_off_on_the_desktop_the_keys_work_and_its_lock_keys_change_nothing) {
    if (const auto missing = missing_tools()) {
        GTEST_SKIP() << *missing;
    }
    ProgramInWindow window{{.program = "entry", .before = {"initdata"}}};
    ASSERT_FALSE(window.id.empty()) << window.problem;
    auto& [screen, display, entry, id, problem] = window;
    ASSERT_EQ(x_lock_on(screen.name(), "Num Lock"), false)
        << "the X server starts with NumLock off";

    // entry: Enter saves six values and three digits, keypad Enter too, Escape ends it.
    constexpr Point value_1{67, 132};
    constexpr Point digit_1{317, 212};
    constexpr Point encore{230, 358};
    struct Save {
        const char* key;
        const char* saved_as;
    };
    for (const Save save : {Save{"Return", "fichier n° 1"}, Save{"KP_Enter", "fichier n° 2"}}) {
        for (int click = 0; click < 9; ++click) {
            ASSERT_TRUE(display.click(click < 6 ? value_1 : digit_1));
            ASSERT_TRUE(display.wait_idle());
        }
        ASSERT_TRUE(press_keys(screen, id, save.key));
        EXPECT_TRUE(row_holds(display, 23, save.saved_as)) << save.key;
        ASSERT_TRUE(display.wait_idle());
        ASSERT_TRUE(display.click(encore));
        ASSERT_TRUE(display.wait_idle());
    }
    ASSERT_TRUE(press_keys(screen, id, "Escape"));
    EXPECT_EQ(entry.wait_for_exit(), 0) << entry.output();

    // lire: the grey arrows step through the two records, whatever the desktop's locks.
    auto lire = display.start("lire");
    ASSERT_TRUE(display.wait_idle()) << lire.output();
    ASSERT_TRUE(row_holds(display, 24, "fichier n° 1"));
    ASSERT_TRUE(press_keys(screen, id, "Right"));
    EXPECT_TRUE(row_holds(display, 24, "fichier n° 2"));
    ASSERT_TRUE(press_keys(screen, id, "Num_Lock Right"));
    ASSERT_EQ(x_lock_on(screen.name(), "Num Lock"), true);
    EXPECT_TRUE(row_holds(display, 24, "fichier n° 1")) << "the desktop's NumLock on";
    ASSERT_TRUE(press_keys(screen, id, "Num_Lock Caps_Lock Left"));
    ASSERT_EQ(x_lock_on(screen.name(), "Caps Lock"), true);
    EXPECT_TRUE(row_holds(display, 24, "fichier n° 2")) << "off again, and CapsLock on";
    EXPECT_TRUE(xdotool(screen, "search --name '^NUMERIX$'").first) << "the title tells nothing";

    // Enter shows the record ("affiche.exe" is handed it), and Escape leaves with CapsLock on.
    ASSERT_FALSE(display.files().contains("ch.dat"));
    ASSERT_TRUE(press_keys(screen, id, "Return"));
    ASSERT_TRUE(display.wait_idle());
    EXPECT_TRUE(display.files().contains("ch.dat")) << "Enter showed no record";
    ASSERT_TRUE(press_keys(screen, id, "Escape"));
    EXPECT_EQ(lire.wait_for_exit(), 0) << lire.output();
}

// The draw 100 75 50 25 3 6 -> 357 as record 4, chosen with "Jouer".
void choose_puzzle(testing::HeadlessDisplay& display) {
    testing::write_data_set(display.folder(), testing::chosen_draw_357());
}

// Whether some row of the text grid comes to hold `text` within two seconds.
::testing::AssertionResult screen_holds(testing::HeadlessDisplay& display,
                                        const std::string& text) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        for (const std::string& row : display.text()) {
            if (row.find(text) != std::string::npos) {
                return ::testing::AssertionSuccess();
            }
        }
        ::usleep(10000);
    }
    return ::testing::AssertionFailure() << "no row holds " << text;
}

TEST(RealWindow, with_numlock_off_on_the_desktop_the_keypad_plays_a_round_of_jeu) {
    if (const auto missing = missing_tools()) {
        GTEST_SKIP() << *missing;
    }
    ProgramInWindow window{
        {.program = "jeu", .arguments = {"--seconds", "600"}, .prepare = choose_puzzle}};
    ASSERT_FALSE(window.id.empty()) << window.problem;
    auto& [screen, display, jeu, id, problem] = window;
    ASSERT_EQ(x_lock_on(screen.name(), "Num Lock"), false)
        << "the X server starts with NumLock off";

    // xdotool presses NumLock itself to reach the keypad's digits: the first step turns the
    // desktop's NumLock on, the second starts with it off again.
    ASSERT_TRUE(press_keys(screen, id, "KP_3 KP_Subtract KP_5"));
    EXPECT_TRUE(screen_holds(display, "50 - 3 = 47"));
    ASSERT_TRUE(press_keys(screen, id, "Num_Lock KP_3 KP_Multiply KP_6"));
    EXPECT_TRUE(screen_holds(display, "47 x 6 = 282"));
    ASSERT_TRUE(press_keys(screen, id, "Caps_Lock Return"));  // ends the round now
    ASSERT_TRUE(display.wait_idle());
    EXPECT_EQ(display.files().read(data_file::scores).substr(0, 12), "4,357,282,0,")
        << "the round played to its end";
    ASSERT_TRUE(press_keys(screen, id, "Escape"));  // any key leaves the end screen
    EXPECT_EQ(jeu.wait_for_exit(), 0) << jeu.output();

    // Escape abandons a round, with the desktop's CapsLock still on.
    auto again = display.start("jeu", {"--seconds", "600"});
    ASSERT_TRUE(display.wait_idle()) << again.output();
    ASSERT_TRUE(press_keys(screen, id, "Escape"));
    EXPECT_EQ(again.wait_for_exit(), 0) << again.output();
    const std::string scores = display.files().read(data_file::scores);
    EXPECT_EQ(std::count(scores.begin(), scores.end(), '\n'), 1)
        << "an abandoned round writes nothing";
}

TEST(RealWindow, the_main_keyboard_plays_jeu_by_the_characters_its_keys_type) {
    if (const auto missing = missing_tools()) {
        GTEST_SKIP() << *missing;
    }
    ProgramInWindow window{
        {.program = "jeu", .arguments = {"--seconds", "600"}, .prepare = choose_puzzle}};
    ASSERT_FALSE(window.id.empty()) << window.problem;
    auto& [screen, display, jeu, id, problem] = window;

    // Each key down is paired with the text it typed: + and * are Shift and = or 8 here.
    ASSERT_TRUE(press_keys(screen, id, "4 plus 6"));
    EXPECT_TRUE(screen_holds(display, "25 + 6 = 31"));
    ASSERT_TRUE(press_keys(screen, id, "Delete 3 asterisk 5"));
    EXPECT_TRUE(screen_holds(display, "50 x 3 = 150"));
    EXPECT_FALSE(screen_holds(display, "25 + 6 = 31")) << "Delete took the first step back";
    ASSERT_TRUE(press_keys(screen, id, "Return"));
    ASSERT_TRUE(display.wait_idle());
    EXPECT_EQ(display.files().read(data_file::scores).substr(0, 12), "4,357,150,0,");
    ASSERT_TRUE(press_keys(screen, id, "Escape"));
    EXPECT_EQ(jeu.wait_for_exit(), 0) << jeu.output();
}

}  // namespace
}  // namespace numerix
