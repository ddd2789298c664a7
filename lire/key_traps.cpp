#include "lire_state.h"

namespace numerix {

namespace {

struct TrappedKey {
    int trap;
    bool predefined;  // F1 is known to the platform; the others are defined here
    std::uint8_t flags;
    std::uint8_t scan;
    LireCommand command;
};

constexpr std::uint8_t extended_num_lock = key_flag::extended | key_flag::num_lock;

// Bound and enabled in this order; the seven defined keys are defined in it too. Each fires only
// on its exact keyboard state, so NumLock off or CapsLock on silences all but F1.
constexpr TrappedKey trapped_keys[] = {
    {trap_f1, true, 0, 0, LireCommand::calculation},
    {trap_left, false, extended_num_lock, scan_code::left, LireCommand::previous},
    {trap_right, false, extended_num_lock, scan_code::right, LireCommand::next},
    {trap_up, false, extended_num_lock, scan_code::up, LireCommand::next},
    {trap_down, false, extended_num_lock, scan_code::down, LireCommand::previous},
    {trap_keypad_enter, false, extended_num_lock, scan_code::enter, LireCommand::show},
    {trap_enter, false, key_flag::num_lock, scan_code::enter, LireCommand::show},
    {trap_escape, false, key_flag::num_lock, scan_code::escape, LireCommand::leave},
};

}  // namespace

void set_up_traps(LireState& state) {
    Traps& traps = state.system.traps();
    for (const TrappedKey& key : trapped_keys) {
        if (!key.predefined) {
            traps.define(key.trap, key.flags, key.scan);
        }
    }
    for (const TrappedKey& key : trapped_keys) {
        traps.bind(key.trap, [&state, command = key.command] { state.commands.push(command); });
    }
    for (const TrappedKey& key : trapped_keys) {
        traps.enable(key.trap);
    }
    // J plays the record shown, as "Jouer" does: by the letter typed, on any layout.
    traps.read_typed([&state](char32_t character) {
        if ((character == U'j' || character == U'J') && state.record_open_flag) {
            state.commands.push(LireCommand::play);
        }
    });
}

void disable_key_traps(LireState& state) {
    for (const TrappedKey& key : trapped_keys) {
        if (!key.predefined) {
            state.system.traps().disable(key.trap);
        }
    }
    state.system.traps().read_typed({});
}

}  // namespace numerix
