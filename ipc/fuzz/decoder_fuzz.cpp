// The wire format's decoders, each given every packet, as a peer may send anything: a packet
// is one whole message or nothing, and a message decoded encodes back to the very packet it
// came from (but a greeting of another protocol, read only as far as its protocol number).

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

template <auto decode_packet>
void decodes_whole_or_not_at_all(std::string_view packet) {
    const auto message = decode_packet(packet);
    if (message && !of_another_protocol(*message)) {
        fuzz::require(encode(*message) == packet, "a message decoded encodes to another packet");
    }
}

// One line a decoder.
constexpr void (*decoders[])(std::string_view packet) = {
    decodes_whole_or_not_at_all<decode>,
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
