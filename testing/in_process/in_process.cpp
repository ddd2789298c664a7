/*
 * Maps each of the three exceptions that stop a program's run to an Outcome; any other exception
 * passes through to the caller.
 */
#include "in_process.h"

#include <gtest/gtest.h>

#include "runtime/system.h"
#include "testing/in_process/scripted_device.h"

namespace numerix::testing {

Outcome run_in_process(const std::function<void()>& body, std::optional<FileError>& failure) {
    try {
        body();
    } catch (const ScriptExhausted&) {
        return Outcome::script_ran_out;
    } catch (const ProgramEnd&) {
        return Outcome::program_ended;
    } catch (const ProgramFailure& stop) {
        failure = stop.error;
        return Outcome::program_failed;
    }
    // ADD_FAILURE does not leave the function, so an outcome must still be returned.
    ADD_FAILURE() << "the program returned";
    return Outcome::script_ran_out;
}

}  // namespace numerix::testing
