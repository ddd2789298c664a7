#include "traps.h"

namespace numerix {
namespace {

bool valid(int trap) {
    return trap >= 1 && trap <= trap_count;
}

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

void Traps::press(KeyPress key) {
    for (int number = 1; number <= trap_count; ++number) {
        Trap& trap = traps_[static_cast<std::size_t>(number)];
        if (!trap.defined || !trap.enabled || trap.scan != key.scan) {
            continue;
        }
        if (number != trap_f1 && trap.flags != key.flags) {
            continue;
        }
        if (trap.presses++ == 0) {
            trap.first_press = ++arrivals_;
        }
    }
}

void Traps::service() {
    while (holds_ == 0) {
        Trap* next = nullptr;
        for (Trap& trap : traps_) {
            if (trap.presses > 0 && trap.enabled && !trap.running && trap.handler &&
                (next == nullptr || trap.first_press < next->first_press)) {
                next = &trap;
            }
        }
        if (next == nullptr) {
            return;
        }
        // The press is taken before the handler runs: presses made meanwhile come after it.
        if (--next->presses > 0) {
            next->first_press = ++arrivals_;
        }
        struct Running {
            Trap& trap;
            explicit Running(Trap& t) : trap(t) { trap.running = true; }
            ~Running() { trap.running = false; }
        } running{*next};
        // A copy, so a handler may bind its own trap anew.
        const Handler handler = next->handler;
        handler();
    }
}

bool Traps::pending() const {
    for (const Trap& trap : traps_) {
        if (trap.presses > 0) {
            return true;
        }
    }
    return false;
}

}  // namespace numerix
