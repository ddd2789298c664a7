#pragma once
// A tone as the tests see it played: by the scripted device in process, or in the tone log of a
// headless display.

namespace numerix {

struct ToneRecord {
    int frequency_hz = 0;
    double duration_ticks = 0;

    bool operator==(const ToneRecord&) const = default;
};

}  // namespace numerix
