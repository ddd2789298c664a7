/*
 * Plays a queued script to the program under test on a virtual clock that moves only when the code
 * here moves it. mouse_status() walks the script and retires mouse states, while poll_key() takes
 * keys out of the same queue. next_key() decides for both polling and waiting whether a key is
 * ready, from its place behind the states.
 */
#include "scripted_device.h"

#include <algorithm>
#include <utility>

namespace numerix {

ScriptedDevice::ScriptedDevice() : page_(std::make_unique<PageMemory>()) {}

void ScriptedDevice::queue_mouse(MouseState state, std::chrono::microseconds lasting) {
    script_.push_back(TimedState{state, lasting, std::nullopt});
}

void ScriptedDevice::queue_key(KeyPress key) {
    script_.push_back(key);
}

void ScriptedDevice::queue_click(Point p) {
    queue_mouse({mouse_button::left, p});
    queue_mouse({0, p});
}

void ScriptedDevice::hide_pointer() {
    --pointer_counter;
}

void ScriptedDevice::show_pointer() {
    if (pointer_counter < 0) {
        ++pointer_counter;
    }
}

// A state stays at the front of the script while it is being reported; keys queued after it
// wait until it has been reported once.
MouseState ScriptedDevice::mouse_status() {
    ++mouse_status_calls;
    now_ += std::chrono::microseconds{1};
    // A key delivered since the last reading is news the program may still be acting on.
    const bool may_wait = !std::exchange(key_delivered_, false);
    for (auto step = script_.begin(); step != script_.end();) {
        auto* timed = std::get_if<TimedState>(&*step);
        if (timed == nullptr) {
            ++step;
            continue;
        }
        if (!timed->first_report) {
            // The lasting time runs from this first report, not from when the state was queued.
            timed->first_report = now_;
            last_ = timed->state;
            if (timed->lasting.count() == 0) {
                script_.erase(step);
            }
            return last_;
        }
        if (now_ - *timed->first_report < timed->lasting) {
            if (may_wait) {
                wait_for_news(*timed->first_report + timed->lasting);
            }
            return last_;
        }
        // The state's time is over, so the walk goes on and the same call can report the next
        // state.
        step = script_.erase(step);
    }
    // A key still queued keeps the script from counting as exhausted. States that on_exhausted
    // queues are first seen by the next call, as this one returns last_.
    if (script_.empty()) {
        on_exhausted();
    }
    if (may_wait) {
        wait_for_news(std::nullopt);
    }
    return last_;
}

void ScriptedDevice::wait_for_news(std::optional<Clock::time_point> news) {
    if (!wake_by_ || next_key() != script_.end()) {
        return;
    }
    // The max keeps the clock from going back when the deadline has already passed. If news at
    // 1001 us precedes a deadline of 5000 us, the deadline stays set for a later call.
    now_ = std::max(now_, news ? std::min(*news, *wake_by_) : *wake_by_);
    if (now_ >= *wake_by_) {
        wake_by_.reset();
    }
}

std::deque<ScriptedDevice::Step>::iterator ScriptedDevice::next_key() {
    for (auto step = script_.begin(); step != script_.end(); ++step) {
        if (std::holds_alternative<KeyPress>(*step)) {
            return step;
        }
        // An unreported state holds back the keys behind it; a lasting state already reported does
        // not.
        if (!std::get<TimedState>(*step).first_report) {
            break;
        }
    }
    return script_.end();
}

std::optional<KeyPress> ScriptedDevice::poll_key() {
    const auto step = next_key();
    if (step == script_.end()) {
        return std::nullopt;
    }
    const KeyPress press = std::get<KeyPress>(*step);
    script_.erase(step);
    key_delivered_ = true;
    return press;
}

void ScriptedDevice::start_tone(int frequency_hz, double duration_ticks) {
    tones.push_back({frequency_hz, duration_ticks});
}

void ScriptedDevice::wait_until(Clock::time_point deadline) {
    if (deadline > now_ && next_key() == script_.end()) {
        now_ = deadline;
    }
}

}  // namespace numerix
