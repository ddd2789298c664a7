#pragma once
// Key traps: a program defines which key (keyboard-state flags and scan code) a trap number
// stands for, binds a handler and enables it. A press of the key makes the trap pending; an
// enabled pending trap runs its handler at the program's next platform call. While its handler
// runs, a trap is held and presses are kept for after its return; a disabled trap drops presses.
// Presses are counted, so none made while a trap is held is lost.
//
// Typed characters: a program may also read the character of every press that no enabled trap
// takes (the suite's own screens, so that the main keyboard of any layout plays; the designed
// programs read only their traps). Its handler runs as a trap's does, at the next platform
// call, in the order the presses came with the traps' own, and only queues a command for the
// program's loop: that is the one way a program reads what is typed.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>

#include "device/device.h"

namespace numerix {

constexpr int trap_f1 = 1;  // predefined: F1, whatever the flags
constexpr int trap_count = 32;

class Traps {
  public:
    using Handler = std::function<void()>;
    using TypedHandler = std::function<void(char32_t character)>;

    Traps();

    void define(int trap, std::uint8_t flags, std::uint8_t scan);
    void bind(int trap, Handler handler);
    void enable(int trap);
    void disable(int trap);
    // From now on, the characters of presses that no enabled trap takes go to `handler`; an
    // empty handler stops that, dropping the characters not yet handled.
    void read_typed(TypedHandler handler);

    // A key press from the display: every enabled trap whose definition matches exactly (flags
    // and scan code; F1 whatever the flags) becomes pending once more; when none does, its
    // character, if it typed one, waits for the typed-character handler.
    void press(KeyPress key);
    // Runs the handlers of pending traps that are enabled and not held, and of the characters
    // waiting, oldest press first.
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

    struct Typed {
        std::uint64_t arrival = 0;
        char32_t character = 0;
    };

    // The pending trap to run next, if any.
    Trap* next_trap();
    void run_trap(Trap& trap);
    void run_typed();

    std::array<Trap, trap_count + 1> traps_{};
    TypedHandler typed_handler_;
    std::deque<Typed> typed_;
    bool typed_running_ = false;
    int holds_ = 0;
    std::uint64_t arrivals_ = 0;
};

}  // namespace numerix
