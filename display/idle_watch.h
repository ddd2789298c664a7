#pragma once
// The idle protocol, as the display keeps it: numerix-ctl wait-idle returns once the
// foreground program has waited in mouse status with nothing new for a while. Only while
// someone waits so is the program asked (`quiet_query`); it answers (`quiet`) from mouse
// status, and its answer holds while nothing has happened since.

#include <chrono>
#include <cstdint>
#include <optional>

#include "device/device.h"
#include "ipc/protocol.h"

namespace numerix {

// What the foreground program has said of its quiet.
class ProgramQuiet {
  public:
    // The program is asked this often. It answers only from mouse status, so an answer older
    // than the limit means it has gone to work (or to wait on something else).
    static constexpr std::chrono::milliseconds query_interval{20};
    static constexpr std::chrono::milliseconds answer_limit{60};

    // The number of the question to ask now, or nothing while the last one is recent.
    std::optional<std::uint32_t> ask(Clock::time_point now);
    Clock::time_point next_question() const { return last_query_ + query_interval; }
    // News or a drawing since: what the program said no longer holds.
    void forget() { said_.reset(); }
    // Its answer, which holds only when it answers the latest question and has taken in the
    // latest news (`news_sent`) with the page as it is (`generation`).
    void heard(const message::Quiet& quiet, std::uint32_t news_sent, std::uint32_t generation,
               Clock::time_point now);
    // Since when it has waited with nothing new, as its last answer says.
    std::optional<Clock::time_point> said_since() const;
    // The same, while that answer still holds at `now` for the page at `generation`.
    std::optional<Clock::time_point> since(Clock::time_point now, std::uint32_t generation) const;

  private:
    struct Said {
        Clock::time_point since;
        Clock::time_point heard;
        std::uint32_t generation;
    };
    std::optional<Said> said_;
    std::uint32_t queries_ = 0;
    Clock::time_point last_query_{};
};

// A wait-idle request of numerix-ctl.
struct IdleWait {
    std::chrono::milliseconds quiet;
    std::chrono::milliseconds timeout;
    Clock::time_point deadline;

    enum class Verdict { waiting, settled, timed_out };
    // `program_quiet_since`: since when the foreground program has waited, if it has.
    Verdict verdict(std::optional<Clock::time_point> program_quiet_since,
                    Clock::time_point now) const;
};

}  // namespace numerix
