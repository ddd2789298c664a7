#include "protocol.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <concepts>
#include <cstring>
#include <memory>
#include <tuple>
#include <type_traits>

namespace numerix {

namespace {

constexpr char magic[4] = {'N', 'M', 'R', 'X'};
constexpr std::size_t packet_capacity = 65536;

// Stands for any one field when counting how many an aggregate has.
struct AnyField {
    template <typename Field>
    operator Field() const;
};

// How many fields an aggregate has: the most initializers it takes.
template <typename Aggregate, typename... Counted>
constexpr std::size_t field_count() {
    if constexpr (requires { Aggregate{Counted{}..., AnyField{}}; }) {
        return field_count<Aggregate, Counted..., AnyField>();
    } else {
        return sizeof...(Counted);
    }
}

// The fields of a message or of a value it carries, in their order of declaration.
template <typename Aggregate>
auto fields_of(Aggregate& value) {
    constexpr std::size_t count = field_count<std::remove_const_t<Aggregate>>();
    static_assert(count <= 5, "fields_of reads up to five fields: give it one more line");
    if constexpr (count == 0) {
        return std::tie();
    } else if constexpr (count == 1) {
        auto& [a] = value;
        return std::tie(a);
    } else if constexpr (count == 2) {
        auto& [a, b] = value;
        return std::tie(a, b);
    } else if constexpr (count == 3) {
        auto& [a, b, c] = value;
        return std::tie(a, b, c);
    } else if constexpr (count == 4) {
        auto& [a, b, c, d] = value;
        return std::tie(a, b, c, d);
    } else {
        auto& [a, b, c, d, e] = value;
        return std::tie(a, b, c, d, e);
    }
}

// A value laid out as its fields (a Point as x then y), rather than as a number or text.
template <typename Value>
concept HasParts = std::is_class_v<Value> && !std::same_as<Value, std::string>;

// The fields of a message, laid down in their order.
class Writer {
  public:
    std::string bytes;

    template <typename Number>
    requires std::is_arithmetic_v<Number>
    void put(Number value) { bytes.append(reinterpret_cast<const char*>(&value), sizeof value); }
    void put(bool value) { put(std::uint8_t{value ? std::uint8_t{1} : std::uint8_t{0}}); }
    void put(const std::string& text) {
        const std::size_t size = std::min(text.size(), max_message_text);
        put(static_cast<std::uint32_t>(size));
        bytes.append(text, 0, size);
    }
    template <HasParts Value>
    void put(const Value& value) {
        std::apply([&](const auto&... part) { (put(part), ...); }, fields_of(value));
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
    void get(bool& value) {
        std::uint8_t byte = 0;
        get(byte);
        ok_ = ok_ && byte <= 1;
        value = byte == 1;
    }
    void get(std::string& text) {
        std::uint32_t size = 0;
        get(size);
        if (!ok_ || size > max_message_text || rest_.size() < size) {
            ok_ = false;
            return;
        }
        text.assign(rest_.substr(0, size));
        rest_.remove_prefix(size);
    }
    template <HasParts Value>
    void get(Value& value) {
        std::apply([&](auto&... part) { (get(part), ...); }, fields_of(value));
    }

  private:
    std::string_view rest_;
    bool ok_ = true;
};

template <typename Kind>
std::optional<Kind> decode_as(Reader reader) {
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
    reader.get(message);
    if (!reader.ok() || !reader.at_end()) {
        return std::nullopt;
    }
    return message;
}

template <typename... Kinds>
constexpr bool numbered_apart() {
    constexpr std::uint8_t numbers[] = {Kinds::kind...};
    for (std::size_t i = 0; i < sizeof...(Kinds); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (numbers[i] == numbers[j]) {
                return false;
            }
        }
    }
    return true;
}

// The codec of one direction, made from its list of kinds.
template <typename Way>
struct Codec;

template <typename... Kinds>
struct Codec<Direction<Kinds...>> {
    using Message = std::variant<Kinds...>;
    static_assert(numbered_apart<Kinds...>(), "two kinds of one direction share a number");

    static std::string encode(const Message& message) {
        Writer writer;
        writer.bytes.append(magic, sizeof magic);
        std::visit(
            [&](const auto& kind) {
                writer.put(kind.kind);
                writer.put(kind);
            },
            message);
        return std::move(writer.bytes);
    }

    static std::optional<Message> decode(std::uint8_t kind, const Reader& reader) {
        std::optional<Message> message;
        // The kind of this number, if the direction has one.
        const auto try_kind = [&]<typename Kind>() {
            if (Kind::kind != kind) {
                return false;
            }
            if (auto decoded = decode_as<Kind>(reader)) {
                message = std::move(*decoded);
            }
            return true;
        };
        (void)(try_kind.template operator()<Kinds>() || ...);
        return message;
    }
};

static_assert(message::HelloProgram::kind == 1 && message::HelloControl::kind == 2 &&
                  message::Welcome::kind == 3 && message::Refused::kind == 4,
              "the greetings keep their numbers in every version");

}  // namespace

template <typename Way>
std::string encode(const typename Way::Message& message) {
    return Codec<Way>::encode(message);
}

template <typename Way>
std::optional<typename Way::Message> decode(std::string_view packet) {
    if (packet.size() < sizeof magic + 1 ||
        packet.substr(0, sizeof magic) != std::string_view{magic, sizeof magic}) {
        return std::nullopt;
    }
    const auto kind = static_cast<std::uint8_t>(packet[sizeof magic]);
    return Codec<Way>::decode(kind, Reader{packet.substr(sizeof magic + 1)});
}

template <typename Way>
bool send_message(int socket, const typename Way::Message& message, int fd) {
    return send_packet(socket, encode<Way>(message), fd, false) == SendOutcome::sent;
}

// The directions there are.
#define NUMERIX_DIRECTION(Way)                                          \
    template std::string encode<Way>(const Way::Message&);              \
    template std::optional<Way::Message> decode<Way>(std::string_view); \
    template bool send_message<Way>(int, const Way::Message&, int);
NUMERIX_DIRECTION(ClientGreeting)
NUMERIX_DIRECTION(DisplayGreeting)
NUMERIX_DIRECTION(ProgramToDisplay)
NUMERIX_DIRECTION(DisplayToProgram)
NUMERIX_DIRECTION(ControlToDisplay)
NUMERIX_DIRECTION(DisplayToControl)
#undef NUMERIX_DIRECTION

std::string protocol_mismatch(std::uint16_t display_speaks, std::uint16_t client_speaks) {
    return "numerix-display speaks protocol " + std::to_string(display_speaks) + ", this program " +
           std::to_string(client_speaks) + ": use the display of the same installation";
}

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

std::optional<std::string> receive_packet(int socket, int* fd) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(packet_capacity);
    iovec part{buffer.get(), packet_capacity};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    ssize_t size = 0;
    do {
        size = ::recvmsg(socket, &header, MSG_CMSG_CLOEXEC);
    } while (size < 0 && errno == EINTR);
    int received_fd = -1;
    for (cmsghdr* attached = CMSG_FIRSTHDR(&header); attached;
         attached = CMSG_NXTHDR(&header, attached)) {
        if (attached->cmsg_level == SOL_SOCKET && attached->cmsg_type == SCM_RIGHTS) {
            std::memcpy(&received_fd, CMSG_DATA(attached), sizeof received_fd);
        }
    }
    if (fd) {
        *fd = received_fd;
    } else if (received_fd >= 0) {
        ::close(received_fd);
    }
    // A packet cut short by the buffer is not one whole message.
    if (size <= 0 || (header.msg_flags & MSG_TRUNC)) {
        return std::nullopt;
    }
    return std::string{buffer.get(), static_cast<std::size_t>(size)};
}

}  // namespace numerix
