#pragma once
// The tones the programs started, as numerix-ctl tones reads them back: the latest ones only,
// so that no program can make the display grow without end.

#include <cstddef>
#include <deque>
#include <string>

namespace numerix {

class ToneLog {
  public:
    // The log keeps this many tones, the oldest going first.
    static constexpr std::size_t length = 1000;

    void add(int frequency_hz, double duration_ticks);
    // One "<hz> Hz <ticks> ticks" line a tone, oldest first, cut at the front to what one
    // message carries.
    std::string text() const;

  private:
    std::deque<std::string> lines_;
};

}  // namespace numerix
