#include "round.h"

namespace numerix {

namespace {

constexpr std::uint8_t num_lock = key_flag::num_lock;
constexpr std::uint8_t extended_num_lock = key_flag::extended | key_flag::num_lock;

using Kind = RoundCommand::Kind;

struct TrappedKey {
    int trap;
    std::uint8_t flags;
    std::uint8_t scan;
    RoundCommand command;
};

using scan_code::keypad_digits;

// The keys sit in the same place on every keyboard layout: the keypad, Backspace, Delete, Enter
// and Escape. As in the other programs each fires only with NumLock on and CapsLock off.
constexpr TrappedKey trapped_keys[] = {
    {2, num_lock, keypad_digits[1], {Kind::choose_place, 0}},
    {3, num_lock, keypad_digits[2], {Kind::choose_place, 1}},
    {4, num_lock, keypad_digits[3], {Kind::choose_place, 2}},
    {5, num_lock, keypad_digits[4], {Kind::choose_place, 3}},
    {6, num_lock, keypad_digits[5], {Kind::choose_place, 4}},
    {7, num_lock, keypad_digits[6], {Kind::choose_place, 5}},
    {8, num_lock, scan_code::keypad_plus, {Kind::choose_operation, 0, Operation::add}},
    {9, num_lock, scan_code::keypad_minus, {Kind::choose_operation, 0, Operation::subtract}},
    {10, num_lock, scan_code::keypad_multiply, {Kind::choose_operation, 0, Operation::multiply}},
    {11,
     extended_num_lock,
     scan_code::keypad_divide,
     {Kind::choose_operation, 0, Operation::divide}},
    {12, num_lock, scan_code::backspace, {Kind::take_back}},
    {16, extended_num_lock, scan_code::delete_key, {Kind::take_back}},
    {13, num_lock, scan_code::enter, {Kind::validate}},
    {14, extended_num_lock, scan_code::enter, {Kind::validate}},
    {15, num_lock, scan_code::escape, {Kind::abandon}},
};

// The main keyboard plays by the characters its keys type, wherever a layout puts them (a
// French keyboard types 1 with Shift): the keypad's own presses are its traps'.
std::optional<RoundCommand> typed_command(char32_t character) {
    if (character >= U'1' && character <= U'6') {
        return RoundCommand{Kind::choose_place, static_cast<int>(character - U'1')};
    }
    switch (character) {
        case U'+':
            return RoundCommand{Kind::choose_operation, 0, Operation::add};
        case U'-':
            return RoundCommand{Kind::choose_operation, 0, Operation::subtract};
        case U'*':
        case U'x':
        case U'X':
            return RoundCommand{Kind::choose_operation, 0, Operation::multiply};
        case U'/':
            return RoundCommand{Kind::choose_operation, 0, Operation::divide};
        case U'h':
        case U'H':
        case U'?':
            return RoundCommand{Kind::hint};
        default:
            return std::nullopt;
    }
}

}  // namespace

void set_up_traps(Round& round) {
    Traps& traps = round.system.traps();
    for (const TrappedKey& key : trapped_keys) {
        traps.define(key.trap, key.flags, key.scan);
        traps.bind(key.trap, [&round, command = key.command] { round.commands.push(command); });
        traps.enable(key.trap);
    }
    traps.read_typed([&round](char32_t character) {
        if (const auto command = typed_command(character)) {
            round.commands.push(*command);
        }
    });
}

void disable_key_traps(Round& round) {
    for (const TrappedKey& key : trapped_keys) {
        round.system.traps().disable(key.trap);
    }
    round.system.traps().read_typed({});
}

}  // namespace numerix
