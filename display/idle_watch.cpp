/*
 * Decides when a program counts as idle: ask() numbers the queries, heard() keeps an answer that
 * is still current, and since() gives the start of the quiet, which verdict() weighs against the
 * time limit.
 */
#include "idle_watch.h"

#include <algorithm>

namespace numerix {

std::optional<std::uint32_t> ProgramQuiet::ask(Clock::time_point now) {
    // Too soon after the last query, nothing is sent and the number stays unchanged.
    if (now - last_query_ < query_interval) {
        return std::nullopt;
    }
    last_query_ = now;
    return ++queries_;
}

void ProgramQuiet::heard(const message::Quiet& quiet, std::uint32_t news_sent,
                         std::uint32_t generation, Clock::time_point now) {
    // A report written before the latest news or drawing no longer holds.
    if (quiet.query == queries_ && quiet.news_taken == news_sent &&
        quiet.generation == generation) {
        // Dates the quiet back: 200 ms reported at 1000 gives 800. Negative reports count as 0.
        said_ = Said{now - std::chrono::milliseconds{std::max(quiet.quiet_ms, 0)}, now,
                     quiet.generation};
    } else {
        said_.reset();
    }
}

std::optional<Clock::time_point> ProgramQuiet::said_since() const {
    return said_ ? std::optional{said_->since} : std::nullopt;
}

std::optional<Clock::time_point> ProgramQuiet::since(Clock::time_point now,
                                                     std::uint32_t generation) const {
    // An old answer, or one from before newer drawing, proves nothing.
    if (!said_ || now - said_->heard > answer_limit || said_->generation != generation) {
        return std::nullopt;
    }
    return said_->since;
}

IdleWait::Verdict IdleWait::verdict(std::optional<Clock::time_point> program_quiet_since,
                                    Clock::time_point now) const {
    // Tested before the deadline, so quiet reached just then still settles.
    if (program_quiet_since && now - *program_quiet_since >= quiet) {
        return Verdict::settled;
    }
    return now >= deadline ? Verdict::timed_out : Verdict::waiting;
}

}  // namespace numerix
