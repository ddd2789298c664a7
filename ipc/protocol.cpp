/*
 * Turns messages into packets and back, and carries them over a socket, with a file descriptor
 * alongside where one is given. A packet is the magic, one byte for the message's kind, then its
 * fields in the order that the kind's fields() gives. Encoding and decoding walk the same field
 * and part lists, so the two directions cannot drift apart. Decoding accepts a packet only when it
 * is used up exactly, except for a greeting of another protocol.
 */
#include "protocol.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <concepts>
#include <cstring>
#include <memory>
#include <type_traits>

namespace numerix {

namespace {

constexpr char magic[4] = {'N', 'M', 'R', 'X'};
// The longest packet that can be received; the system marks a longer one as truncated, and
// receive_message then drops it.
constexpr std::size_t packet_capacity = 65536;

// The values that messages carry inside their fields, laid out as their parts in order.
template <typename Value>
concept HasParts = (std::same_as<std::remove_const_t<Value>, Point> ||
                    std::same_as<std::remove_const_t<Value>, MouseState> ||
                    std::same_as<std::remove_const_t<Value>, KeyPress> ||
                    std::same_as<std::remove_const_t<Value>, PcKey> ||
                    std::same_as<std::remove_const_t<Value>, PointerReport>);

// The order here is the order on the wire for both directions. The tuple holds references, so
// Reader::get fills the value itself, and going part by part keeps struct padding out of the
// packet.
template <HasParts Value>
auto parts(Value& value) {
    using Plain = std::remove_const_t<Value>;
    if constexpr (std::same_as<Plain, Point>) {
        return std::tie(value.x, value.y);
    } else if constexpr (std::same_as<Plain, MouseState>) {
        return std::tie(value.buttons, value.position);
    } else if constexpr (std::same_as<Plain, KeyPress>) {
        return std::tie(value.flags, value.scan, value.character);
    } else if constexpr (std::same_as<Plain, PcKey>) {
        return std::tie(value.scan, value.extended, value.character);
    } else {
        return std::tie(value.counter, value.position);
    }
}

// The fields of a message, laid down in their order.
class Writer {
  public:
    std::string bytes;

    // Numbers go out in the machine's own width and byte order, so changing a field's type changes
    // the format.
    template <typename Number>
    requires std::is_arithmetic_v<Number>
    void put(Number value) { bytes.append(reinterpret_cast<const char*>(&value), sizeof value); }
    void put(bool value) { put(std::uint8_t{value ? std::uint8_t{1} : std::uint8_t{0}}); }
    // A 32-bit length, then the bytes without a terminator: "up" takes 4 + 2 = 6 bytes. Text
    // beyond max_message_text is cut, since Reader refuses a longer one.
    void put(const std::string& text) {
        const std::size_t size = std::min(text.size(), max_message_text);
        put(static_cast<std::uint32_t>(size));
        bytes.append(text, 0, size);
    }
    template <HasParts Value>
    void put(const Value& value) {
        std::apply([&](const auto&... part) { (put(part), ...); }, parts(value));
    }
};

// The fields of a message, taken up in their order; ok() turns false at the first that is not
// there whole or not of its form, and stays so.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    bool ok() const { return ok_; }
    bool at_end() const { return rest_.empty(); }

    template <typename Number>
    requires std::is_arithmetic_v<Number>
    void get(Number& value) {
        if (!ok_ || rest_.size() < sizeof value) {
            ok_ = false;
            return;
        }
        std::memcpy(&value, rest_.data(), sizeof value);
        rest_.remove_prefix(sizeof value);
    }
    // After an earlier failure byte stays 0 and ok_ stays false. A byte of 2 or more is refused
    // because put writes only 0 or 1, and a decoded message must encode back to the same packet.
    void get(bool& value) {
        std::uint8_t byte = 0;
        get(byte);
        ok_ = ok_ && byte <= 1;
        value = byte == 1;
    }
    void get(std::string& text) {
        std::uint32_t size = 0;
        get(size);
        // The length comes from the peer, so it is checked against both the limit and the bytes
        // left before any text is copied.
        if (!ok_ || size > max_message_text || rest_.size() < size) {
            ok_ = false;
            return;
        }
        text.assign(rest_.substr(0, size));
        rest_.remove_prefix(size);
    }
    template <HasParts Value>
    void get(Value& value) {
        std::apply([&](auto&... part) { (get(part), ...); }, parts(value));
    }

  private:
    std::string_view rest_;
    bool ok_ = true;
};

// Takes the reader by value, so reading the protocol number ahead through another copy leaves this
// one at the first field.
template <typename Kind>
std::optional<Message> decode_as(Reader reader) {
    Kind message;
    if constexpr (requires { message.protocol; }) {
        // A greeting of another protocol is read only as far as its protocol number, which
        // never moves: the rest may be laid out otherwise.
        Reader first = reader;
        first.get(message.protocol);
        if (first.ok() && message.protocol != protocol_version) {
            return message;
        }
    }
    std::apply([&](auto&... field) { (reader.get(field), ...); }, Kind::fields(message));
    // Bytes left over after the last field spoil the message just as missing ones do.
    if (!reader.ok() || !reader.at_end()) {
        return std::nullopt;
    }
    return message;
}

template <std::size_t... Index>
std::optional<Message> decode_kind(std::uint8_t kind, const Reader& reader,
                                   std::index_sequence<Index...>) {
    std::optional<Message> message;
    // The alternative whose kind has this number, if any.
    const auto try_kind = [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
        using Kind = std::variant_alternative_t<I, Message>;
        if (static_cast<std::uint8_t>(Kind::kind) != kind) {
            return false;
        }
        message = decode_as<Kind>(reader);
        // True means the kind was found, even if its fields did not decode: the search stops and
        // message stays empty.
        return true;
    };
    (void)(try_kind(std::integral_constant<std::size_t, Index>{}) || ...);
    return message;
}

}  // namespace

std::string encode(const Message& message) {
    Writer writer;
    writer.bytes.append(magic, sizeof magic);
    std::visit(
        [&](const auto& kind) {
            writer.put(static_cast<std::uint8_t>(kind.kind));
            std::apply([&](const auto&... field) { (writer.put(field), ...); }, kind.fields(kind));
        },
        message);
    // A member is not moved out by a plain return, so without std::move the bytes would be copied.
    return std::move(writer.bytes);
}

std::optional<Message> decode(std::string_view packet) {
    // The shortest packet is 5 bytes, the 4 of the magic and the kind, which is a whole message if
    // that kind has no fields.
    if (packet.size() < sizeof magic + 1 ||
        packet.substr(0, sizeof magic) != std::string_view{magic, sizeof magic}) {
        return std::nullopt;
    }
    const auto kind = static_cast<std::uint8_t>(packet[sizeof magic]);
    Reader reader{packet.substr(sizeof magic + 1)};
    return decode_kind(kind, reader, std::make_index_sequence<std::variant_size_v<Message>>{});
}

// Both numbers have the same type, so swapped arguments would compile and blame the wrong side.
std::string protocol_mismatch(std::uint16_t display_speaks, std::uint16_t client_speaks) {
    return "numerix-display speaks protocol " + std::to_string(display_speaks) + ", this program " +
           std::to_string(client_speaks) + ": use the display of the same installation";
}

// False covers both a full socket and one that is gone; a caller that must tell them apart uses
// send_packet.
bool send_message(int socket, const Message& message, int fd) {
    return send_packet(socket, encode(message), fd, false) == SendOutcome::sent;
}

// A negative fd sends none. Otherwise the receiver gets a duplicate, and the caller still owns,
// and must close, its own.
SendOutcome send_packet(int socket, std::string_view packet, int fd, bool dont_wait) {
    iovec part{const_cast<char*>(packet.data()), packet.size()};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    if (fd >= 0) {
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        cmsghdr* attached = CMSG_FIRSTHDR(&header);
        attached->cmsg_level = SOL_SOCKET;
        attached->cmsg_type = SCM_RIGHTS;
        attached->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(attached), &fd, sizeof fd);
    }
    for (;;) {
        // MSG_NOSIGNAL makes a peer that hung up an error, reported as gone, where SIGPIPE would
        // by default end the process.
        if (::sendmsg(socket, &header, MSG_NOSIGNAL | (dont_wait ? MSG_DONTWAIT : 0)) >= 0) {
            return SendOutcome::sent;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return SendOutcome::full;
        }
        if (errno != EINTR) {
            return SendOutcome::gone;
        }
    }
}

// Empty stands alike for a closed connection, a failed read and a packet that is no valid message.
std::optional<Message> receive_message(int socket, int* fd) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(packet_capacity);
    iovec part{buffer.get(), packet_capacity};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    // Zeroed because the loop below also runs after a failed recvmsg, when msg_controllen is still
    // the full size: it then meets a header of zeros, and received_fd stays -1.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    ssize_t size = 0;
    do {
        // Close-on-exec is set as the descriptor arrives, so a program started by another thread
        // at that moment cannot inherit it.
        size = ::recvmsg(socket, &header, MSG_CMSG_CLOEXEC);
    } while (size < 0 && errno == EINTR);
    int received_fd = -1;
    for (cmsghdr* attached = CMSG_FIRSTHDR(&header); attached;
         attached = CMSG_NXTHDR(&header, attached)) {
        if (attached->cmsg_level == SOL_SOCKET && attached->cmsg_type == SCM_RIGHTS) {
            std::memcpy(&received_fd, CMSG_DATA(attached), sizeof received_fd);
        }
    }
    // Settled before the packet is judged: the caller gets the descriptor, or -1, even when the
    // result is empty, and has to close it. With no fd to put it in, it is closed here so that it
    // does not leak.
    if (fd) {
        *fd = received_fd;
    } else if (received_fd >= 0) {
        ::close(received_fd);
    }
    // A packet cut short by the buffer is not one whole message.
    if (size <= 0 || (header.msg_flags & MSG_TRUNC)) {
        return std::nullopt;
    }
    return decode({buffer.get(), static_cast<std::size_t>(size)});
}

}  // namespace numerix
