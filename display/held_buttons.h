#pragma once
// The mouse buttons as the display holds them for the foreground program, pressed from
// several places at once (the window, each numerix-ctl connection, each browser): a button is
// down while any of them holds it, and a source that goes lets go of what it held.

#include <cstdint>
#include <map>

namespace numerix {

// Where the person's input comes from: the window, one numerix-ctl connection, one browser.
struct InputSource {
    enum class Kind : std::uint8_t { window, control, browser };
    Kind kind = Kind::window;
    std::uint64_t number = 0;  // which connection or browser
    // clang-tidy 14 takes the defaulted comparison's zero for a null pointer.
    auto operator<=>(const InputSource&) const = default;  // NOLINT(modernize-use-nullptr)
};

class HeldButtons {
  public:
    // The buttons down, all sources together.
    std::uint16_t down() const;
    void change(InputSource source, std::uint16_t button, bool pressed);
    // False when the source held nothing.
    bool release_all_of(InputSource source);

  private:
    std::map<InputSource, std::uint16_t> held_;  // only sources that hold some
};

}  // namespace numerix
