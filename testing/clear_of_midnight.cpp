/*
 * Reads the local wall clock and, when less than the margin is left of the day, sleeps until just
 * after midnight.
 */
#include "clear_of_midnight.h"

#include <ctime>
#include <thread>

namespace numerix::testing {

void wait_until_clear_of_midnight(std::chrono::seconds margin) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::chrono::seconds into_the_day{local.tm_hour * 3600 + local.tm_min * 60 +
                                            local.tm_sec};
    const std::chrono::seconds to_midnight = std::chrono::days{1} - into_the_day;
    if (to_midnight < margin) {
        // At 23:59:00, 60 s is under the default 120, so this sleeps 61 s.
        std::this_thread::sleep_for(to_midnight + std::chrono::seconds{1});
    }
}

}  // namespace numerix::testing
