#pragma once
// Handing a browser's connection from the display that owns the port to the display whose key
// it shows, as if that display had accepted it: the TCP descriptor and the bytes already read
// from it, in one message over a Unix socket beside the receiving display's own.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace numerix {

// Where the display listening at `display_socket` takes the connections handed over to it.
std::filesystem::path handover_socket_path(const std::filesystem::path& display_socket);

// A request is handed over with what was read of it, its head at most.
constexpr std::size_t longest_handed_request = 8 * 1024;

// Sends `connection` and `already_read` over `channel` without waiting: false when they did
// not go at once.
bool send_connection(int channel, int connection, std::string_view already_read);

struct HandedConnection {
    int connection = -1;
    std::string already_read;
};
// The connection that came over `channel`, taken without waiting; empty when no whole one has.
std::optional<HandedConnection> receive_connection(int channel);

}  // namespace numerix
