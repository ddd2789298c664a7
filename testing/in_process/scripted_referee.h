#pragma once
// The session's side of a duel, for a test that runs a player's program in process: a socket
// pair whose other end the program's duel state takes, what the test says on it and what it
// heard, and the stages that run one by one each time the device's script runs out (each looks
// at the screen, says something, and queues more input).
//
//     struct DuelDeal : testing::ScriptedReferee {
//         DuelDeal() {
//             state.duel.emplace().channel = std::move(program_end);
//             drive(device);
//         }
//         ...
//     };

#include <functional>
#include <string>
#include <vector>

#include "platform/duel_channel.h"
#include "scripted_device.h"

namespace numerix::testing {

struct ScriptedReferee {
    ScriptedReferee();

    // Runs the next stage whenever `device`'s script runs out; once none is left, the script's
    // end stops the run as it does without a referee.
    void drive(ScriptedDevice& device);
    void say(const RefereeMessage& message) { referee.send(duel_line(message)); }
    // Every line the program has sent since the last call.
    std::vector<std::string> heard();

    DuelChannel referee;      // the session's end
    DuelChannel program_end;  // for the program
    std::vector<std::function<void()>> stages;
};

}  // namespace numerix::testing
