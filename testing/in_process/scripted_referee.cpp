/*
 * Connects a test to the program through a socket pair and makes the device's exhausted script the
 * cue for the next stage.
 */
#include "scripted_referee.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

namespace numerix::testing {

ScriptedReferee::ScriptedReferee() {
    int ends[2] = {-1, -1};
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    program_end = DuelChannel::adopt(ends[0]);
    referee = DuelChannel::adopt(ends[1]);
}

void ScriptedReferee::drive(ScriptedDevice& device) {
    // The callback keeps a pointer to this object, which must stay in place while the device may
    // call it.
    device.on_exhausted = [this] {
        if (stages.empty()) {
            throw ScriptExhausted{};
        }
        // Copied out because the erase destroys the stored function.
        const std::function<void()> stage = stages.front();
        stages.erase(stages.begin());
        stage();
    };
}

std::vector<std::string> ScriptedReferee::heard() {
    std::vector<std::string> lines;
    while (auto line = referee.receive()) {
        lines.push_back(*line);
    }
    return lines;
}

}  // namespace numerix::testing
