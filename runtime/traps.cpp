/*
 * Counts key presses against numbered traps and later runs the handlers, together with typed
 * characters that no trap took. press() only records: a trap keeps a count and one arrival stamp,
 * a character gets a queue entry with its own stamp, and one counter numbers both. service() then
 * runs whichever ready item has the lowest stamp until none is ready or a hold is in force.
 * Handlers may call back in, so each is marked as running and skipped until it ends.
 */
#include "traps.h"

namespace numerix {
namespace {

// Trap numbers start at 1; define, bind, enable and disable ignore a number outside the range
// without a word.
bool valid(int trap) {
    return trap >= 1 && trap <= trap_count;
}

// Marks a handler as running for its length, however it ends (a handler may end the program).
class Running {
  public:
    explicit Running(bool& running) : running_(running) { running_ = true; }
    // Cleared, not restored: a handler already running is not started again, so the flag was false
    // before.
    ~Running() { running_ = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

  private:
    bool& running_;
};

}  // namespace

Traps::Traps() {
    Trap& f1 = traps_[trap_f1];
    f1.defined = true;
    f1.scan = scan_code::f1;
}

void Traps::define(int trap, std::uint8_t flags, std::uint8_t scan) {
    if (valid(trap)) {
        traps_[static_cast<std::size_t>(trap)].defined = true;
        traps_[static_cast<std::size_t>(trap)].flags = flags;
        traps_[static_cast<std::size_t>(trap)].scan = scan;
    }
}

void Traps::bind(int trap, Handler handler) {
    if (valid(trap)) {
        traps_[static_cast<std::size_t>(trap)].handler = std::move(handler);
    }
}

void Traps::enable(int trap) {
    if (valid(trap)) {
        traps_[static_cast<std::size_t>(trap)].enabled = true;
    }
}

void Traps::disable(int trap) {
    if (valid(trap)) {
        // Presses kept while the trap was held go with it: a disabled trap drops presses.
        Trap& disabled = traps_[static_cast<std::size_t>(trap)];
        disabled.enabled = false;
        disabled.presses = 0;
    }
}

void Traps::read_typed(TypedHandler handler) {
    typed_handler_ = std::move(handler);
    if (!typed_handler_) {
        typed_.clear();
    }
}

void Traps::press(KeyPress key) {
    bool taken = false;
    // No stop at the first match: two enabled traps defined for the same key both count the press.
    for (int number = 1; number <= trap_count; ++number) {
        Trap& trap = traps_[static_cast<std::size_t>(number)];
        if (!trap.defined || !trap.enabled || trap.scan != key.scan) {
            continue;
        }
        if (number != trap_f1 && trap.flags != key.flags) {
            continue;
        }
        taken = true;
        if (trap.presses++ == 0) {
            trap.first_press = ++arrivals_;
        }
    }
    if (!taken && key.character != 0 && typed_handler_) {
        typed_.push_back({++arrivals_, key.character});
    }
}

Traps::Trap* Traps::next_trap() {
    Trap* next = nullptr;
    for (Trap& trap : traps_) {
        // An enabled trap without a handler still takes presses; they wait here until one is
        // bound.
        if (trap.presses > 0 && trap.enabled && !trap.running && trap.handler &&
            (next == nullptr || trap.first_press < next->first_press)) {
            next = &trap;
        }
    }
    return next;
}

void Traps::run_trap(Trap& trap) {
    // The press is taken before the handler runs: presses made meanwhile come after it.
    if (--trap.presses > 0) {
        // One stamp serves all presses of a trap, so the rest queue up behind what already waits:
        // E, E, X runs as E, X, E.
        trap.first_press = ++arrivals_;
    }
    const Running running{trap.running};
    // A copy, so a handler may bind its own trap anew.
    const Handler handler = trap.handler;
    handler();
}

void Traps::run_typed() {
    const char32_t character = typed_.front().character;
    typed_.pop_front();
    const Running running{typed_running_};
    const TypedHandler handler = typed_handler_;
    handler(character);
}

void Traps::service() {
    while (holds_ == 0) {
        Trap* trap = next_trap();
        const bool typed_ready = !typed_.empty() && !typed_running_;
        if (typed_ready && (trap == nullptr || typed_.front().arrival < trap->first_press)) {
            run_typed();
        } else if (trap != nullptr) {
            run_trap(*trap);
        } else {
            return;
        }
    }
}

bool Traps::pending() const {
    for (const Trap& trap : traps_) {
        // Also counts presses that service() can't run yet, because of a hold, a running handler
        // or none bound.
        if (trap.presses > 0) {
            return true;
        }
    }
    return !typed_.empty();
}

}  // namespace numerix
