// The display with real clients: display-probe and display-probe-child (tests/programs/) run
// against a headless display and are driven as numerix-ctl drives them.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <random>
#include <thread>

#include <png.h>

#include "data/data_set.h"
#include "data/record.h"
#include "gfx/pointer_arrow.h"
#include "ipc/display_client.h"
#include "testing/data_set/data_set_files.h"
#include "testing/headless/headless.h"
#include "testing/pictures/picture.h"

namespace numerix {
namespace {

using namespace std::chrono_literals;
using testing::HeadlessDisplay;

// Points inside the boxes, not their corners; a test reads the colour of the page there.
constexpr Point red_box{20, 20};
constexpr Point yellow_box{70, 20};  // drawn by the child
constexpr Point green_box{110, 20};  // drawn by the probe once the child has gone

TEST(ProbeProgram, draws_prints_and_beeps_and_its_picture_outlives_it) {
    HeadlessDisplay display;
    auto probe = display.start("display-probe");
    // The checks that follow read what the probe has drawn, so they have to wait until it has
    // nothing more to do.
    ASSERT_TRUE(display.wait_idle());
    EXPECT_EQ(display.pixel(red_box), index_of(Colour::red));
    EXPECT_EQ(display.text_row(1), "         sonde prête");
    EXPECT_EQ(display.tones(), (std::vector<ToneRecord>{{880, 1}}));

    ASSERT_TRUE(display.key("escape"));
    EXPECT_EQ(probe.wait_for_exit(), 0) << probe.output();
    // The page belongs to the display, so the picture and the text stay after the program that
    // made them has ended.
    EXPECT_EQ(display.pixel(red_box), index_of(Colour::red));
    EXPECT_EQ(display.text_row(1), "         sonde prête");
}

TEST(ProbeProgram, sees_every_press_and_release_however_fast) {
    HeadlessDisplay display;
    auto probe = display.start("display-probe");
    ASSERT_TRUE(display.wait_idle());
    // Press and release back to back: the program reads the mouse only after both happened.
    ASSERT_TRUE(display.click({100, 200}));
    ASSERT_TRUE(display.click({300, 400}));
    // Neither the counts nor the place of the last press may change: three clicks give two presses
    // and two releases, and the last press stays at 300 400, not 5 6.
    ASSERT_TRUE(display.click({5, 6}, mouse_button::right));  // not the left button
    ASSERT_TRUE(display.wait_idle());
    EXPECT_EQ(display.text_row(3), "appuis 2 relâchés 2");
    EXPECT_EQ(display.text_row(4), "appui 300 400");
}

TEST(ProbeProgram, a_button_comes_up_when_the_control_client_that_holds_it_goes) {
    HeadlessDisplay display;
    auto probe = display.start("display-probe");
    ASSERT_TRUE(display.wait_idle());
    // Moves over the test's own connection, which stays open throughout, while each call of ctl is
    // a client of its own that comes and goes.
    ASSERT_TRUE(display.move({100, 200}));
    // numerix-ctl presses, and ends: the button comes up as it goes.
    ASSERT_EQ(display.ctl({"press", "left"}).status, 0);
    ASSERT_TRUE(display.wait_idle());
    EXPECT_EQ(display.text_row(3), "appuis 1 relâchés 1");
    // Held by the test's own connection as well, it stays down until that one lets go: no one
    // else's release, nor anyone else going, lets go of it.
    ASSERT_TRUE(display.press());
    // The button is already down, so this press is not a new one for the program: the count goes
    // from 1 to 2 for the test's own press and no further.
    ASSERT_EQ(display.ctl({"press", "left"}).status, 0);
    // This ctl is a different client from the one that pressed. The test's connection still holds
    // the button, so the releases stay at 1.
    ASSERT_EQ(display.ctl({"release", "left"}).status, 0);
    ASSERT_TRUE(display.wait_idle());
    EXPECT_EQ(display.text_row(3), "appuis 2 relâchés 1");
    // The last holder lets go, and now the program sees its second release.
    ASSERT_TRUE(display.release());
    ASSERT_TRUE(display.wait_idle());
    EXPECT_EQ(display.text_row(3), "appuis 2 relâchés 2");
}

TEST(ProbeProgram, a_program_that_stops_reading_does_not_stop_the_display_nor_lose_clicks) {
    HeadlessDisplay display;
    auto probe = display.start("display-probe");
    ASSERT_TRUE(display.wait_idle());
    ::kill(probe.pid(), SIGSTOP);
    // Far more news than the program's socket holds.
    for (int i = 0; i < 3000; ++i) {
        // Moves may replace one another while they wait, so thousands of them need little room.
        // The remainders keep the positions on the page: x from 0 to 639, y from 0 to 479.
        ASSERT_TRUE(display.move({i % 640, i % 480}));
    }
    // Presses and releases may not be merged as moves are: 400 clicks mean 800 changes of the
    // button, and all of them have to wait for the stopped program.
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(display.click({i, 7}));
    }
    // Asked while the program is still stopped; a display blocked on writing to it could not
    // answer.
    EXPECT_EQ(display.ctl({"text"}).status, 0) << "the display still answers";
    ::kill(probe.pid(), SIGCONT);
    ASSERT_TRUE(display.wait_idle());
    // The last click has i = 399, so the last press is at 399 7. Together with the counts this
    // shows that nothing was dropped at the end either.
    EXPECT_EQ(display.text_row(3), "appuis 400 relâchés 400");
    EXPECT_EQ(display.text_row(4), "appui 399 7");
}

TEST(ProbeProgram, pointer_positions_are_clamped_to_the_page) {
    HeadlessDisplay display;
    auto probe = display.start("display-probe");
    ASSERT_TRUE(display.wait_idle());
    // Both coordinates are out of range, one on each side: -5 becomes 0, and 9000 becomes 479, the
    // last row.
    ASSERT_TRUE(display.click({-5, 9000}));
    ASSERT_TRUE(display.wait_idle());
    EXPECT_EQ(display.text_row(4), "appui 0 479");
    // The other two edges: 700 becomes 639, the last column, and -1 becomes 0.
    ASSERT_TRUE(display.click({700, -1}));
    ASSERT_TRUE(display.wait_idle());
    EXPECT_EQ(display.text_row(4), "appui 639 0");
}

TEST(ProbeProgram, a_key_cuts_a_delay_short_so_its_trap_runs_at_once) {
    HeadlessDisplay display;
    auto probe = display.start("display-probe");
    ASSERT_TRUE(display.wait_idle());
    ASSERT_TRUE(display.key("f1"));  // a delay of 5 s
    // Escape must arrive during the delay, or the test would show nothing, so this polls the page
    // until the probe says that it waits, for at least 1 s before giving up.
    for (int i = 0; i < 500 && display.text_row(7) != "attente"; ++i) {
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_EQ(display.text_row(7), "attente");
    ASSERT_TRUE(display.key("escape"));
    // Well before the delay would have ended.
    EXPECT_EQ(probe.wait_for_exit(2s), 0) << probe.output();
}

TEST(ProbeProgram, ends_normally_when_the_display_goes_away) {
    HeadlessDisplay display;
    auto probe = display.start("display-probe");
    ASSERT_TRUE(display.wait_idle());
    ASSERT_EQ(display.ctl({"quit"}).status, 0);  // as when the person closes the window
    // Status 0 is what makes the end a normal one: losing the display must not end the probe by a
    // signal or with an error.
    EXPECT_EQ(probe.wait_for_exit(), 0) << probe.output();
}

TEST(PointerCounter, nests_as_the_driver_counter_does) {
    HeadlessDisplay display;
    auto probe = display.start("display-probe");
    ASSERT_TRUE(display.wait_idle());
    // The counter starts at -1 and the probe's one show brings it to 0, the level the steps below
    // count from.
    ASSERT_EQ(display.pointer().counter, 0) << "the probe shows the pointer once at its start";
    struct Step {
        const char* key;
        int counter;
    };
    // h hides, s shows; showing never raises the counter above 0.
    const Step steps[] = {{"h", -1}, {"h", -2}, {"s", -1}, {"s", 0}, {"s", 0}, {"h", -1}};
    for (const Step& step : steps) {
        ASSERT_TRUE(display.key(step.key));
        // The key is handled by the probe, which then tells the display to hide or show. Asking
        // for the counter before that is over could give the old value.
        ASSERT_TRUE(display.wait_idle());
        const auto pointer = display.pointer();
        EXPECT_EQ(pointer.counter, step.counter) << "after " << step.key;
        // The pointer is seen at 0 and hidden at any level below it.
        EXPECT_EQ(pointer.visible(), step.counter == 0) << "after " << step.key;
    }
}

TEST(PointerCounter, is_reset_for_a_program_that_comes_alone) {
    HeadlessDisplay display;
    {
        auto first = display.start("display-probe");
        ASSERT_TRUE(display.wait_idle());
        for (const char* key : {"h", "h", "h"}) {
            ASSERT_TRUE(display.key(key));
        }
        ASSERT_TRUE(display.wait_idle());
        // Three hides from 0. The first program ends without taking them back, so the next one
        // would inherit them if nothing reset the counter.
        ASSERT_EQ(display.pointer().counter, -3);
        ASSERT_TRUE(display.key("escape"));
        // The first program has to be gone before the second starts, or the second would not come
        // alone and the counter would not be reset.
        ASSERT_EQ(first.wait_for_exit(), 0);
    }
    auto second = display.start("display-probe");
    ASSERT_TRUE(display.wait_idle());
    // Reset to -1, then shown once by the probe.
    EXPECT_EQ(display.pointer().counter, 0);
}

TEST(ChildProgram, draws_on_the_same_page_and_its_pointer_changes_are_undone) {
    HeadlessDisplay display;
    auto probe = display.start("display-probe");
    ASSERT_TRUE(display.wait_idle());
    // Puts the parent at a level other than 0, so that going back to the parent's level can be
    // told from a plain reset to 0 or to showing the pointer.
    ASSERT_TRUE(display.key("h"));  // the parent's own level: -1
    ASSERT_TRUE(display.key("enter"));
    ASSERT_TRUE(display.wait_idle());
    EXPECT_EQ(display.text_row(5), "enfant");
    EXPECT_EQ(display.pixel(yellow_box), index_of(Colour::yellow));
    EXPECT_EQ(display.pixel(red_box), index_of(Colour::red)) << "the child must not clear the page";
    // The parent's -1 and the child's two hides make -3.
    EXPECT_EQ(display.pointer().counter, -3) << "the child shares the parent's counter";

    // Keys go to the child while it runs: this Escape ends the child, not the probe.
    ASSERT_TRUE(display.key("escape"));
    ASSERT_TRUE(display.wait_idle());
    EXPECT_TRUE(probe.running());
    // The probe goes on after its child and draws again, so both this row and the green box show
    // that it has control back.
    EXPECT_EQ(display.text_row(6), "retour");
    EXPECT_EQ(display.pixel(green_box), index_of(Colour::green));
    // What the child drew stays, as the page outlives the child too.
    EXPECT_EQ(display.pixel(yellow_box), index_of(Colour::yellow));
    // Undoing the child's -2 leads from -3 to -1, the level the parent had set itself.
    EXPECT_EQ(display.pointer().counter, -1) << "the child's two hides are undone";

    // With the child gone, the same key now reaches the probe and ends it.
    ASSERT_TRUE(display.key("escape"));
    EXPECT_EQ(probe.wait_for_exit(), 0) << probe.output();
}

TEST(ChildProgram, the_pointer_comes_back_after_calcul_exe_however_late_the_display_hears_it) {
    HeadlessDisplay display;
    Record draw;
    // One draw is enough for lire to have something to show and to compute on. It is written
    // before lire starts, into the display's own folder.
    draw.digits = {3, 5, 7};
    draw.values = {100, 75, 50, 25, 3, 6};
    draw.number = 1;
    testing::write_data_set(display.folder(), {.records = {{draw, Layout::b}}});
    auto lire = display.start("lire");
    ASSERT_TRUE(display.wait_idle());
    ASSERT_TRUE(display.key("enter"));  // "affiche.exe" shows the draw
    ASSERT_TRUE(display.wait_idle());
    // The level before the trials; each trial must end on it again, or an error would be carried
    // into the next.
    ASSERT_EQ(display.pointer().counter, 0);

    // lire hides the pointer, runs "calcul.exe" and shows it again. The display paused while
    // calcul.exe works hears it leave and lire show the pointer in one batch, lire first.
    std::minstd_rand random{12};
    std::uniform_int_distribution<int> pause_ms{100, 300};
    int caught_at_work = 0;
    for (int trial = 0; trial < 20; ++trial) {
        ASSERT_TRUE(display.key("f1"));
        bool at_work = false;
        // calcul.exe is there for a short time, so the list of clients is asked for again without
        // sleeping. The loop gives up after 2000 looks; the trial then still counts for the
        // pointer, but not as caught.
        for (int look = 0; look < 2000 && !at_work; ++look) {
            at_work = display.clients().find("calcul.exe") != std::string::npos;
        }
        ::kill(display.display_pid(), SIGSTOP);
        // Stopped for 100 to 300 ms, the display reads nothing, and what both programs send in
        // that time piles up in its sockets.
        std::this_thread::sleep_for(std::chrono::milliseconds{pause_ms(random)});
        ::kill(display.display_pid(), SIGCONT);
        caught_at_work += at_work ? 1 : 0;
        ASSERT_TRUE(display.wait_idle());
        // If calcul.exe's changes were undone in the wrong order with lire's show, the counter
        // would end at another level than 0.
        ASSERT_EQ(display.pointer().counter, 0) << "trial " << trial;
    }
    // Guards against a test that passes without testing anything: at least one of the 20 pauses
    // must have begun while calcul.exe was connected.
    EXPECT_GT(caught_at_work, 0) << "the display was never paused while calcul.exe worked";
    ASSERT_TRUE(display.key("escape"));
    EXPECT_EQ(lire.wait_for_exit(), 0) << lire.output();
}

TEST(Ctl, verbs_answer_as_a_person_expects) {
    HeadlessDisplay display;
    auto probe = display.start("display-probe");
    ASSERT_TRUE(display.ctl({"wait-idle"}).status == 0);
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
    };
    // The cases run in this order against one display, so the pointer is asked for while it is
    // still at 320 240, the middle of the page, before move and click change its place. The 4 at
    // 20 20 is the red of the probe's box.
    const Case cases[] = {
        {{"pixel", "20", "20"}, "4\n"},
        {{"text"}, "         sonde prête\n\n"},  // the start of it
        {{"tones"}, "880 Hz 1 ticks\n"},
        {{"pointer"}, "counter 0 visible at 320 240\n"},
        {{"clients"}, std::to_string(probe.pid()) + " display-probe foreground\n"},
        {{"move", "12", "34"}, ""},
        {{"click", "639", "479", "right"}, ""},
        {{"wait-idle", "--ms", "20"}, ""},
    };
    for (const Case& c : cases) {
        const auto run = display.ctl(c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments[0] << ": " << run.err;
        // Compares as much of the output as the case gives, so that text needs to list the first
        // rows alone.
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << c.arguments[0];
    }
}

TEST(Ctl, a_mistake_is_named_with_status_2_whether_a_display_runs_or_not) {
    struct Case {
        std::vector<std::string> arguments;
        std::string mistake;
    };
    // A case breaks one rule, often by the least that breaks it: 640 and 480 are the first column
    // and row off the page, 256 is one more than the highest flags, and the byte E9 by itself is
    // not valid UTF-8.
    const Case cases[] = {
        {{}, "a verb is needed"},
        {{"frobnicate"}, "unknown verb frobnicate"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"text", "--pointer"}, "unknown option --pointer"},
        {{"move", "12"}, "move needs X and Y"},
        {{"move", "12", "y"}, "move needs X and Y as whole numbers"},
        {{"move", "-1", "34"}, "the point is off the page (0..639, 0..479)"},
        {{"pixel", "640", "0"}, "the point is off the page (0..639, 0..479)"},
        {{"click", "12", "480"}, "the point is off the page (0..639, 0..479)"},
        {{"text", "now"}, "text takes no arguments, not now"},
        {{"press", "middle"}, "the button is left or right, not middle"},
        {{"click", "1", "2", "up"}, "the button is left or right, not up"},
        {{"key", "nosuchkey"}, "unknown key nosuchkey"},
        {{"key", "a", "--flags", "x"}, "--flags needs a whole number"},
        {{"key", "a", "--flags", "256"}, "the flags are 0 to 255"},
        {{"wait-idle", "--ms"}, "--ms needs a whole number"},
        {{"key", "a", "--char"}, "--char needs one character"},
        {{"key", "a", "--char", "ab"}, "--char needs one character"},
        {{"type"}, "type needs a text"},
        {{"type", "1\t2"}, "type takes printable characters in UTF-8"},
        {{"type", "\xE9"}, "type takes printable characters in UTF-8"},
    };
    HeadlessDisplay display;
    // The round with a display comes first, since quit ends it for good. The second round shows
    // that the arguments are checked before a connection is tried: otherwise the message would be
    // about the display, with status 1.
    for (const bool display_runs : {true, false}) {
        if (!display_runs) {
            ASSERT_EQ(display.ctl({"quit"}).status, 0);
        }
        for (const Case& c : cases) {
            const auto run = display.ctl(c.arguments);
            // The mistake must come first and the usage right after it; the rest of the usage text
            // is not compared.
            const std::string said = "numerix-ctl: " + c.mistake + "\nusage: numerix-ctl ";
            const std::string what = c.arguments.empty() ? "no verb" : c.arguments[0];
            EXPECT_EQ(run.status, 2) << what << (display_runs ? "" : ", no display");
            EXPECT_EQ(run.err.substr(0, said.size()), said)
                << what << (display_runs ? "" : ", no display");
        }
    }
}

// Whether a shot is stored as numerix-ctl promises: a 640x480 PNG indexed on 16 colours.
bool indexed_with_16_colours(const std::filesystem::path& file) {
    png_image image{};
    // libpng refuses to read into an image whose version has not been set.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        return false;
    }
    // Reading the header is enough: it gives the size, the format and the number of colours
    // without decoding the pixels.
    const bool indexed = (image.format & PNG_FORMAT_FLAG_COLORMAP) &&
                         image.colormap_entries == 16 && image.width == page_width &&
                         image.height == page_height;
    // The reading is left unfinished, so what libpng holds for it has to be freed here.
    png_image_free(&image);
    return indexed;
}

std::uint8_t at(const std::vector<std::uint8_t>& pixels, Point p) {
    // The pixels lie row after row: the point 30 15 is at 15 * 640 + 30 = 9630. The point must be
    // on the page, as nothing here checks it.
    return pixels[static_cast<std::size_t>(p.y * page_width + p.x)];
}

TEST(Ctl, shot_is_the_page_and_adds_the_pointer_only_when_asked) {
    HeadlessDisplay display;
    auto probe = display.start("display-probe");
    ASSERT_TRUE(display.wait_idle());
    // On red, both the black edge and the white filling of the arrow stand out from the page.
    ASSERT_TRUE(display.move({30, 15}));  // the arrow's tip inside the red box
    ASSERT_TRUE(display.wait_idle());
    const auto plain_file = display.folder() / "plain.png";
    const auto with_pointer_file = display.folder() / "pointer.png";
    ASSERT_EQ(display.ctl({"shot", plain_file.string()}).status, 0);
    ASSERT_EQ(display.ctl({"shot", with_pointer_file.string(), "--pointer"}).status, 0);
    ASSERT_TRUE(indexed_with_16_colours(plain_file));
    ASSERT_TRUE(indexed_with_16_colours(with_pointer_file));
    const auto plain = testing::read_page_png(plain_file);
    const auto with_pointer = testing::read_page_png(with_pointer_file);
    ASSERT_TRUE(plain && with_pointer);

    const Point tip{30, 15};
    // The arrow's picture is indexed by row and then by column, so [2][1] is one to the right of
    // the tip and two below it: the pixel 31 17.
    const Point fill = tip + Point{1, 2};  // a white pixel of the arrow
    // If the drawing of the arrow changes, this fails first and says why the white pixel is not
    // where the test looks.
    ASSERT_EQ(pointer_arrow[2][1], 'o');
    EXPECT_EQ(at(*plain, tip), index_of(Colour::red));
    EXPECT_EQ(at(*plain, fill), index_of(Colour::red)) << "the page never holds the pointer";
    EXPECT_EQ(at(*with_pointer, tip), index_of(Colour::black));
    EXPECT_EQ(at(*with_pointer, fill), index_of(Colour::white));
    // A point up and to the left of the tip, where the arrow does not reach: the pointer may
    // change no other part of the picture.
    EXPECT_EQ(at(*with_pointer, {5, 5}), at(*plain, {5, 5}));
    // Asking for a single pixel reads the page as well, without the pointer that lies over it.
    EXPECT_EQ(display.pixel(fill), index_of(Colour::red));
}

TEST(Ctl, wait_idle_and_key_fail_clearly_without_a_program) {
    HeadlessDisplay display;
    // The long timeout makes the difference plain: with no program to wait for, the command must
    // not use it.
    const auto idle = display.ctl({"wait-idle", "--timeout-ms", "20000"});
    EXPECT_EQ(idle.status, 1);
    EXPECT_EQ(idle.err, "numerix-ctl: no program is connected\n") << "at once, not after 20 s";
    // With --expect-program, having no program is something to wait for, so the whole 200 ms pass
    // and the message names both the time and the cause.
    const auto expecting = display.ctl({"wait-idle", "--expect-program", "--timeout-ms", "200"});
    EXPECT_EQ(expecting.status, 1);
    EXPECT_EQ(expecting.err, "numerix-ctl: not idle after 200 ms: no program is connected\n");
    const auto key = display.ctl({"key", "escape"});
    EXPECT_EQ(key.status, 1);
    EXPECT_EQ(key.err, "numerix-ctl: no program is connected to take the key\n");
}

TEST(Ctl, a_key_carries_the_flags_of_the_displays_keyboard_unless_they_are_given) {
    HeadlessDisplay display;
    // NumLock is on when the display starts, so this one press turns it off, and it stays off for
    // the probe that comes afterwards.
    ASSERT_EQ(display.ctl({"key", "numlock"}).status, 0) << "the locks need no program";
    auto probe = display.start("display-probe");
    ASSERT_TRUE(display.wait_idle());
    struct Step {
        std::vector<std::string> arguments;
        int counter;  // the pointer counter after it: h hides on NumLock on only
    };
    // Follow the two locks: h does nothing while NumLock is off, hides with flags 32 given, and
    // hides again once NumLock is back on. With CapsLock on as well the flags are no longer 32
    // alone, so h leaves the counter at -2 until CapsLock is off.
    const Step steps[] = {
        {{"key", "h"}, 0},                    // the display's NumLock is off
        {{"key", "h", "--flags", "32"}, -1},  // flags given are sent as they are
        {{"key", "numlock"}, -1},
        {{"key", "h"}, -2},
        {{"key", "capslock"}, -2},
        {{"key", "h"}, -2},
        {{"key", "capslock"}, -2},
        {{"key", "h"}, -3},
    };
    for (const Step& step : steps) {
        const auto run = display.ctl(step.arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        // Waits after the lock keys too, so a late effect of one step cannot be counted in the
        // next.
        ASSERT_TRUE(display.wait_idle());
        EXPECT_EQ(display.pointer().counter, step.counter)
            << "after key " << step.arguments[1] << (step.arguments.size() > 2 ? " --flags" : "");
    }
}

// What a program receives of `type` and of `key --char`: one press a character, carrying it, at
// a US keyboard's key for it (scan 0 where none types it), with the display's flags.
TEST(Ctl, type_and_key_carry_the_character_each_press_typed) {
    HeadlessDisplay display;
    ::setenv("NUMERIX_DISPLAY", display.socket().c_str(), 1);
    std::string reason;
    const auto program = DisplayClient::connect(
        "keys", [](const std::filesystem::path&, std::string&) { return -1; }, reason);
    ASSERT_TRUE(program) << reason;
    // Seven characters, so seven presses. The flags stay at the display's 32 even for A and +, as
    // no Shift is reported for them.
    ASSERT_EQ(display.ctl({"type", "1+x/A é"}).status, 0);
    ASSERT_EQ(display.ctl({"key", "1", "--char", "!", "--flags", "34"}).status, 0);
    // The same character as the first press but from the keypad: scan 79 instead of 2, so the key
    // and the character are told apart.
    ASSERT_EQ(display.ctl({"key", "kp1", "--char", "1"}).status, 0);
    ASSERT_EQ(display.ctl({"key", "enter"}).status, 0);
    // The fields are the flags, the scan code and the character. A key sent without --char, as
    // enter is, carries the character 0.
    const KeyPress expected[] = {
        {32, 2, U'1'},  {32, 13, U'+'}, {32, 45, U'x'}, {32, 53, U'/'}, {32, 30, U'A'},
        {32, 57, U' '}, {32, 0, U'é'},  {34, 2, U'!'},  {32, 79, U'1'}, {32, 28, 0},
    };
    std::vector<KeyPress> received;
    const auto give_up = Clock::now() + 5s;
    // Ends when the ten presses are there, or after 5 s, so that a lost press makes the comparison
    // fail instead of hanging the test.
    while (received.size() < std::size(expected) && Clock::now() < give_up) {
        program->wait_until(Clock::now() + 50ms);
        // One wait may bring in several keys, so all that have arrived are taken before waiting
        // again.
        while (const auto key = program->poll_key()) {
            received.push_back(*key);
        }
    }
    EXPECT_EQ(received, std::vector<KeyPress>(std::begin(expected), std::end(expected)));
}

TEST(Ctl, fails_clearly_when_no_display_answers) {
    HeadlessDisplay display;
    // The display is gone, but its path is still known, so the message can be checked to name it.
    ASSERT_EQ(display.ctl({"quit"}).status, 0);
    const auto run = display.ctl({"text"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "numerix-ctl: no display answers at " + display.socket().string() + "\n");
}

TEST(Ctl, a_display_closed_since_the_last_request_is_told_apart_from_one_that_died) {
    HeadlessDisplay display;
    std::string reason;
    // Connected before the display quits: the case is a connection that was good and has since
    // been closed, not one that could not be made.
    auto asker = ControlClient::connect(display.socket(), reason);
    ASSERT_TRUE(asker) << reason;
    ASSERT_EQ(display.ctl({"quit"}).status, 0);
    // Once the display has ended, the request cannot even be sent; it is left to be reaped.
    siginfo_t ended{};
    for (int look = 0; look < 2000 && ended.si_pid == 0; ++look) {
        // WNOWAIT leaves the ended process to be waited for again, so whoever started it can still
        // collect its status.
        ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(display.display_pid()), &ended,
                           WEXITED | WNOHANG | WNOWAIT),
                  0);
        std::this_thread::sleep_for(std::chrono::milliseconds{5});
    }
    ASSERT_NE(ended.si_pid, 0) << "the display did not end";
    EXPECT_EQ(asker->move({1, 1}), "the display has closed");
}

TEST(Display, refuses_to_start_beside_a_live_display) {
    HeadlessDisplay display;
    // A second display on the same socket would steal the first one's programs.
    auto second = display.start(display.bin() / "numerix-display", {"--headless"});
    // The first display stays open meanwhile, so the second must end by itself with status 1 and
    // give the reason in its output.
    EXPECT_EQ(second.wait_for_exit(), 1);
    EXPECT_NE(second.output().find("a display is already running at " + display.socket().string()),
              std::string::npos)
        << second.output();
    EXPECT_TRUE(display.ctl({"text"}).status == 0) << "the first display still answers";
}

}  // namespace
}  // namespace numerix
