#pragma once
// What the display shows itself through: its window, its browsers. The server knows no view;
// the display's loop gives each view its turn after each of the server's, and tells every
// view of each tone. A headless display is one with no views.

#include <optional>

#include "device/device.h"
#include "server.h"

namespace numerix {

class View {
  public:
    virtual ~View() = default;

    // Readable when the view has news for the display (the person's input), so that the
    // display, asleep, wakes for it; -1 when it cannot be waited on, and next_turn() then asks
    // for every turn the view needs.
    virtual int wake_fd() const = 0;
    // When the view has work at the latest, the display sleeping meanwhile; nothing while it
    // has none.
    virtual std::optional<Clock::time_point> next_turn() = 0;
    // Hands the person's input to the server; false once the person has closed the view,
    // which ends the display.
    virtual bool take_input(DisplayServer& server) = 0;
    // Shows the page and the pointer, when either has changed since the view last showed
    // them or the view needs them again.
    virtual void show(const DisplayServer& server) = 0;
    // A tone a program starts, after the server has logged it.
    virtual void play_tone(int frequency_hz, double duration_ticks) = 0;
    // The display closes as it should: the view tells whoever watches it, before it goes.
    virtual void say_goodbye() = 0;
};

}  // namespace numerix
