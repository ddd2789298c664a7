// The wire format's decoders, one a direction, each given every packet, as a peer may send
// anything: a packet is one whole message or nothing, and a message decoded encodes back to the
// very packet it came from (but a greeting of another protocol, read only as far as its protocol
// number).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "ipc/protocol.h"
#include "testing/fuzz_check.h"

namespace numerix {
namespace {

template <typename Message>
bool of_another_protocol(const Message& message) {
    return std::visit(
        [](const auto& kind) {
            if constexpr (requires { kind.protocol; }) {
                return kind.protocol != protocol_version;
            } else {
                return false;
            }
        },
        message);
}

template <typename Way>
void decodes_whole_or_not_at_all(std::string_view packet) {
    const auto message = decode<Way>(packet);
    if (message && !of_another_protocol(*message)) {
        fuzz::require(encode<Way>(*message) == packet,
                      "a message decoded encodes to another packet");
    }
}

// One line a direction.
constexpr void (*decoders[])(std::string_view packet) = {
    decodes_whole_or_not_at_all<ClientGreeting>,    // what a client says first
    decodes_whole_or_not_at_all<DisplayGreeting>,   // the display's answer to it
    decodes_whole_or_not_at_all<ProgramToDisplay>,  // a program
    decodes_whole_or_not_at_all<DisplayToProgram>,  // to a program
    decodes_whole_or_not_at_all<ControlToDisplay>,  // numerix-ctl
    decodes_whole_or_not_at_all<DisplayToControl>,  // to numerix-ctl
};

}  // namespace
}  // namespace numerix

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view packet{reinterpret_cast<const char*>(data), size};
    for (const auto decoder : numerix::decoders) {
        decoder(packet);
    }
    return 0;
}
