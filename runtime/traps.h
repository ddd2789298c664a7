#pragma once
// Key traps: a program defines which key (keyboard-state flags and scan code) a trap number
// stands for, binds a handler and enables it. A press of the key makes the trap pending; an
// enabled pending trap runs its handler at the program's next platform call. While its handler
// runs, a trap is held and presses are kept for after its return; a disabled trap drops presses.
// Presses are counted, so none made while a trap is held is lost.

#include <array>
#include <cstdint>
#include <functional>

#include "device/device.h"

namespace numerix {

constexpr int trap_f1 = 1;  // predefined: F1, whatever the flags
constexpr int trap_count = 32;

class Traps {
  public:
    using Handler = std::function<void()>;

    Traps();

    void define(int trap, std::uint8_t flags, std::uint8_t scan);
    void bind(int trap, Handler handler);
    void enable(int trap);
    void disable(int trap);

    // A key press from the display: every enabled trap whose definition matches exactly (flags
    // and scan code; F1 whatever the flags) becomes pending once more.
    void press(KeyPress key);
    // Runs the handlers of pending traps that are enabled and not held, oldest press first.
    // A handler may end the program by throwing; the trap is then no longer held.
    void service();

    bool pending() const;

    // Holds every trap for its lifetime: presses are kept and run when the last Hold ends (at
    // the next service). Used around file work that must not be cut in two, and while a child
    // program runs.
    class Hold {
      public:
        explicit Hold(Traps& traps) : traps_(traps) { ++traps_.holds_; }
        ~Hold() { --traps_.holds_; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

      private:
        Traps& traps_;
    };

  private:
    struct Trap {
        bool defined = false;
        std::uint8_t flags = 0;
        std::uint8_t scan = 0;
        bool enabled = false;
        bool running = false;
        int presses = 0;
        std::uint64_t first_press = 0;  // order of arrival, for running oldest first
        Handler handler;
    };

    std::array<Trap, trap_count + 1> traps_{};
    int holds_ = 0;
    std::uint64_t arrivals_ = 0;
};

}  // namespace numerix
