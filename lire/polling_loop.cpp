#include "browser.h"
#include "screen.h"
#include "toolkit/glyphs.h"
#include "toolkit/press_tracking.h"

namespace numerix {

using namespace lire_screen;

namespace {

// Counting-loop delays of the arrow buttons' auto-repeat, one count a microsecond.
constexpr double first_repeat_delay_counts = 700000;
constexpr double repeat_delay_counts = 60000;

struct BrowserButton;
using Command = void (*)(Browser&, const BrowserButton&);
using Condition = bool (*)(const Browser&);

// One button of the polling loop. An empty condition always holds.
struct BrowserButton {
    ButtonFrame frame;
    Condition enabling_condition;
    Condition extra_condition;  // checked at the release
    ButtonLook sunken_look;
    ButtonLook raised_look;
    LabelGlyph label;
    Command command;
    bool auto_repeat;  // steps while held instead of acting at the release
};

bool record_is_open(const Browser& browser) {
    return browser.record_open_flag;
}
bool has_records(const Browser& browser) {
    return browser.highest_number != 0;
}

TrackedButton tracked_button(Browser& browser, const BrowserButton& button);

// The press-tracking redraw of one state, the pointer hidden meanwhile.
void redraw(Browser& browser, const BrowserButton& button, bool sunken) {
    redraw_tracked_button(browser.system, LabelRule::lire, tracked_button(browser, button), sunken);
}

void calculation_command(Browser& browser, const BrowserButton&) {
    calculation_handler(browser);
}
void next_command(Browser& browser, const BrowserButton&) {
    next(browser);
}
void previous_command(Browser& browser, const BrowserButton&) {
    previous(browser);
}

// Renumbering and delete work with the button already raised and the pointer hidden; the
// browser restart shows the pointer again after renumbering.
void renumber_command(Browser& browser, const BrowserButton& button) {
    hide_pointer(browser.system);
    redraw(browser, button, false);
    renumber(browser);
}

void effacer_command(Browser& browser, const BrowserButton& button) {
    hide_pointer(browser.system);
    redraw(browser, button, false);
    delete_record(browser);
    show_pointer(browser.system);
}

void ouvrir_command(Browser& browser, const BrowserButton& button) {
    redraw(browser, button, false);
    show_handler(browser);
}

// Leaving hides the pointer once more than it is shown, so it stays hidden to the end.
void retour_command(Browser& browser, const BrowserButton&) {
    hide_pointer(browser.system);
    browser.exit_flag = true;
}

void jouer_button_command(Browser& browser, const BrowserButton&) {
    jouer_command(browser);
}

constexpr Colour brown = Colour::brown;
constexpr Colour blue = Colour::blue;

// Tested in this order on every pass of the loop.
constexpr BrowserButton buttons[] = {
    {question_mark_frame,
     record_is_open,
     nullptr,
     {blue, Colour::red},
     {blue, Colour::red},
     question_mark_glyph,
     calculation_command,
     false},
    {next_frame,
     nullptr,
     nullptr,
     {brown, Colour::green},
     {brown, Colour::green},
     next_label,
     next_command,
     true},
    {previous_frame,
     nullptr,
     nullptr,
     {brown, Colour::green},
     {brown, Colour::green},
     previous_label,
     previous_command,
     true},
    {renumber_frame,
     nullptr,
     has_records,
     {brown, Colour::yellow},
     {brown, Colour::yellow},
     c_label_glyph,
     renumber_command,
     false},
    {effacer_frame,
     nullptr,
     has_records,
     {brown, Colour::yellow},
     {brown, Colour::yellow},
     word_glyph_effacer,
     effacer_command,
     false},
    {ouvrir_frame,
     nullptr,
     has_records,
     {brown, Colour::yellow},
     {brown, Colour::yellow},
     word_glyph_ouvrir,
     ouvrir_command,
     false},
    {retour_frame,
     nullptr,
     nullptr,
     {blue, Colour::light_cyan},
     {blue, Colour::cyan},
     word_glyph_retour,
     retour_command,
     false},
    {jouer_frame,
     record_is_open,
     nullptr,
     {blue, Colour::light_cyan},
     {blue, Colour::cyan},
     jouer_label,
     jouer_button_command,
     false},
};

// The pointer is inside a button strictly within its frame, so the outline is outside.
constexpr Rect hit_rectangle(ButtonFrame frame) {
    return {frame.x + 1, frame.y + 1, frame.x + frame.w - 1, frame.y + frame.h - 1};
}

bool pressed_inside(const MouseReading& mouse, ButtonFrame frame) {
    return mouse.left == -1 && hit_rectangle(frame).contains({mouse.x, mouse.y});
}

// One step at the press, one after the first delay, then one per repeat delay while the pointer
// stays inside; moving out pauses the stepping, releasing ends it.
void auto_repeat(Browser& browser, const BrowserButton& button) {
    System& system = browser.system;
    redraw(browser, button, true);
    button.command(browser, button);
    system.delay_counts(first_repeat_delay_counts);
    browser.mouse = mouse_status(system);
    while (browser.mouse.left == -1) {
        if (hit_rectangle(button.frame).contains({browser.mouse.x, browser.mouse.y})) {
            button.command(browser, button);
        }
        system.delay_counts(repeat_delay_counts);
        browser.mouse = mouse_status(system);
    }
    redraw(browser, button, false);
}

TrackedButton tracked_button(Browser& browser, const BrowserButton& button) {
    TrackedButton tracked{
        .frame = button.frame,
        .sunken_look = button.sunken_look,
        .raised_look = button.raised_look,
        .hit = hit_rectangle(button.frame),
        .label = button.label,
        .extra_condition = {},
        .action = [&browser, &button] { button.command(browser, button); },
    };
    if (button.extra_condition != nullptr) {
        tracked.extra_condition = [&browser, &button] { return button.extra_condition(browser); };
    }
    return tracked;
}

void track(Browser& browser, const BrowserButton& button) {
    if (!button.auto_repeat) {
        press_tracking(browser.system, LabelRule::lire, browser.mouse,
                       tracked_button(browser, button));
    } else if (pressed_inside(browser.mouse, button.frame)) {
        auto_repeat(browser, button);
    }
}

void print_current_number(Browser& browser) {
    Canvas& canvas = browser.system.screen();
    hide_pointer(browser.system);
    canvas.set_colour(Colour::cyan);
    canvas.text_position(number_row, number_column);
    canvas.print("fichier n°");
    canvas.print_padded(browser.current_number);
    canvas.print(" ", true);
    show_pointer(browser.system);
}

}  // namespace

LoopEnd polling_loop(Browser& browser) {
    while (true) {
        browser.mouse = mouse_status(browser.system);
        for (const BrowserButton& button : buttons) {
            if (button.enabling_condition == nullptr || button.enabling_condition(browser)) {
                track(browser, button);
            }
            if (browser.restart_flag) {
                browser.restart_flag = false;
                return LoopEnd::restart;
            }
        }
        if (browser.exit_flag) {
            return LoopEnd::exit;
        }
    }
}

void next(Browser& browser) {
    int& current = browser.current_number;
    current += 1;
    if (current > browser.highest_number) {
        current = 1;
    }
    if (current == 0) {
        current = 1;
    }
    if (browser.highest_number == 0) {
        current = 0;
    }
    print_current_number(browser);
}

void previous(Browser& browser) {
    int& current = browser.current_number;
    current -= 1;
    if (current == -1) {
        current = 0;
    }
    if (current == 0) {
        current = browser.highest_number;
    }
    print_current_number(browser);
}

void escape_handler(Browser& browser) {
    browser.exit_flag = true;
    hide_pointer(browser.system);
}

void end_of_program(Browser& browser) {
    Canvas& canvas = browser.system.screen();
    browser.exit_flag = false;
    disable_key_traps(browser);
    canvas.filled_box({24, 100}, {436, 440}, Colour::dark_grey);
    canvas.filled_box({460, 48}, {616, 257}, Colour::dark_grey);
    draw_closing_picture(canvas);
    ruled_message_panel(canvas);
    browser.system.end();
}

}  // namespace numerix
