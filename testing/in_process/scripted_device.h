#pragma once
// The display's stand-in for tests in process: a page on the heap, a script of mouse states and
// key presses, a pointer counter, a tone log and a virtual clock that waits cost nothing on.
//
//     ScriptedDevice device;
//     device.queue_mouse({mouse_button::left, {120, 130}});   // pressed over a button
//     device.queue_mouse({0, {120, 130}});                    // released there
//     device.queue_key({key_flag::num_lock, scan_code::escape});
//     System system{device};
//
// mouse_status() reports the queued states one after another; a state queued with a duration is
// reported on every call until the virtual clock has advanced that much past its first report.
// Each mouse_status() call advances the clock by 1 microsecond. A call with nothing new (a
// lasting state repeated, or the script run out) after wake_by(deadline) waits as the display's
// does: the clock moves to the deadline, or to the end of the lasting state if that comes first,
// and not at all while a key is ready or one was delivered since the last call. A key press is
// delivered by the first poll_key() once every mouse state queued before it has been reported. When
// the script runs out, mouse_status() calls on_exhausted (by default it throws ScriptExhausted, so
// a test of a program's endless loop ends there) and otherwise repeats the last state.

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "device/device.h"
#include "testing/tone_record.h"

namespace numerix {

struct ScriptExhausted {};

class ScriptedDevice : public Device {
  public:
    ScriptedDevice();

    void queue_mouse(MouseState state,
                     std::chrono::microseconds lasting = std::chrono::microseconds{0});
    void queue_key(KeyPress key);
    // A left click: pressed at p, released at p.
    void queue_click(Point p);

    std::function<void()> on_exhausted = [] { throw ScriptExhausted{}; };

    // What the program did.
    std::vector<ToneRecord> tones;
    int pointer_counter = -1;  // as after a driver reset
    int mouse_status_calls = 0;
    bool script_done() const { return script_.empty(); }

    PageMemory& page() override { return *page_; }
    void hide_pointer() override;
    void show_pointer() override;
    MouseState mouse_status() override;
    void wake_by(Clock::time_point deadline) override { wake_by_ = deadline; }
    std::optional<KeyPress> poll_key() override;
    void start_tone(int frequency_hz, double duration_ticks) override;
    Clock::time_point now() override { return now_; }
    void wait_until(Clock::time_point deadline) override;

  private:
    struct TimedState {
        MouseState state;
        std::chrono::microseconds lasting;
        std::optional<Clock::time_point> first_report;
    };
    using Step = std::variant<TimedState, KeyPress>;

    // The first key whose mouse states before it have all been reported, or end().
    std::deque<Step>::iterator next_key();
    // A mouse_status with nothing new waits until the time given to wake_by, or `news` first.
    void wait_for_news(std::optional<Clock::time_point> news);

    std::unique_ptr<PageMemory> page_;
    std::deque<Step> script_;
    MouseState last_{};
    Clock::time_point now_{};
    std::optional<Clock::time_point> wake_by_;
    bool key_delivered_ = false;  // since the last mouse_status()
};

}  // namespace numerix
