/*
 * Turns the messages of a duel into lines of text and back, and carries such lines over a stream
 * socket without blocking on a send. A line is a kind and its words, separated by tabs and ended
 * by a line feed; duel_line writes it, and the two parsers accept it only if the kind, the number
 * of words and every range fit. A channel is made from a descriptor number given as text, which is
 * checked first, or from a descriptor already held. Sending and reading share gone_: once set, the
 * socket is left alone, but complete lines already in pending_ are still handed out.
 */
#include "duel_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "whole_number.h"

namespace numerix {

namespace {

// No line of the protocol is longer; a peer that sends more without a line end is gone.
constexpr std::size_t longest_line = 512;

// Gives at least one word, even for an empty line, so the kind can be read unchecked. Two tabs in
// a row give an empty word between them. The words are views into `line` and live no longer than
// its text.
std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    for (;;) {
        const std::size_t tab = line.find('\t');
        words.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) {
            return words;
        }
        line.remove_prefix(tab + 1);
    }
}

// Makes "other-ended", tab, "42", line feed from {"other-ended", "42"}. The first word must not be
// empty, or the tab after it would be left out; no word may hold a tab or line feed, since nothing
// is escaped.
std::string joined(std::initializer_list<std::string> words) {
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty()) {
            line += '\t';
        }
        line += word;
    }
    return line + '\n';
}

// Shared by both directions: referee and player send the choices in the same form.
std::string choices_words(const DuelChoices& choices) {
    return joined({"choices", std::to_string(choices.large), std::to_string(choices.seconds),
                   std::to_string(choices.solvable)});
}

// The kind tells whose round it is: "ended" from the player, "other-result" from the referee. The
// order of the numbers must stay that of Words::round.
std::string round_words(const std::string& kind, const DuelRoundResult& round) {
    return joined({kind, std::to_string(round.result), std::to_string(round.steps),
                   std::to_string(round.seconds), std::to_string(round.points)});
}

// The words of a line, read in order; each reader says whether its word is what it must be.
class Words {
  public:
    // Keeps views only, so the line must outlive this object.
    explicit Words(std::string_view line) : words_(words_of(line)) {}
    std::string_view kind() const { return words_[0]; }
    // Whether the line has `count` words after its kind.
    bool has(std::size_t count) const { return words_.size() == count + 1; }

    // Takes the next word and moves on even if it does not fit; `into` then keeps its old value.
    // Call has() first, as at() throws when the words run out.
    template <std::integral Number>
    bool number(Number& into, Number lowest, Number highest) {
        const auto number = whole_number_in(words_.at(next_++), lowest, highest);
        into = number.value_or(into);
        return number.has_value();
    }
    // An empty word is refused, so a start line with an empty name or duel id is not accepted.
    bool text(std::string& into) {
        into = words_.at(next_++);
        return !into.empty();
    }
    // The && chain reads from left to right, which fixes the order of the words, and stops at the
    // first one that is out of range.
    bool choices(DuelChoices& into) {
        return number(into.large, 0, 5) && number(into.seconds, 1, 3600) &&
               number(into.solvable, 0, 1);
    }
    bool round(DuelRoundResult& into) {
        constexpr int most = std::numeric_limits<int>::max();
        // The result is 64 bits wide, unlike the other three. The bounds are spelled as
        // std::int64_t because number() deduces one type from all three arguments.
        return number(into.result, std::int64_t{0}, std::numeric_limits<std::int64_t>::max()) &&
               number(into.steps, 0, most) && number(into.seconds, 0, most) &&
               number(into.points, 0, most);
    }

  private:
    std::vector<std::string_view> words_;
    // Starts after the kind, which is word 0.
    std::size_t next_ = 1;
};

}  // namespace

// std::visit picks the overload for the type the message holds, so a new kind of message without
// one does not compile. It needs its branch in referee_message_of as well, or the receiver will
// turn the line down.
std::string duel_line(const RefereeMessage& message) {
    struct Line {
        std::string operator()(const DuelStart& m) const {
            // Seven words after the kind, the count and order that referee_message_of expects.
            return joined({"start", std::to_string(m.player), std::to_string(m.clock_start_ns),
                           m.names[0], m.names[1], std::to_string(m.wins[0]),
                           std::to_string(m.wins[1]), m.duel_id});
        }
        std::string operator()(const DuelOtherEnded& m) const {
            return joined({"other-ended", std::to_string(m.seconds)});
        }
        std::string operator()(const DuelOtherResult& m) const {
            return round_words("other-result", m.round);
        }
        std::string operator()(const DuelOtherChoseEncore&) const {
            return joined({"other-encore"});
        }
        std::string operator()(const DuelAgain&) const { return joined({"again"}); }
        std::string operator()(const DuelBack&) const { return joined({"back"}); }
        std::string operator()(const DuelOtherLeft&) const { return joined({"other-left"}); }
        std::string operator()(const DuelChoices& m) const { return choices_words(m); }
        std::string operator()(const DuelOtherReady&) const { return joined({"other-ready"}); }
        std::string operator()(const DuelCountdown& m) const {
            return joined({"countdown", std::to_string(m.clock_end_ns)});
        }
    };
    return std::visit(Line{}, message);
}

std::string duel_line(const PlayerMessage& message) {
    struct Line {
        std::string operator()(const DuelEnded& m) const { return round_words("ended", m.round); }
        std::string operator()(const DuelChose& m) const {
            // One message type, two kinds without words: true is sent as "encore", false as
            // "retour".
            return joined({m.encore ? "encore" : "retour"});
        }
        std::string operator()(const DuelChoices& m) const { return choices_words(m); }
        std::string operator()(const DuelReady&) const { return joined({"ready"}); }
        std::string operator()(const DuelLeave&) const { return joined({"leave"}); }
    };
    return std::visit(Line{}, message);
}

// Expects a line without its line feed, as receive() returns it. An unknown kind, a wrong number
// of words or a value out of range all give an empty result; a message is never handed out half
// read.
std::optional<RefereeMessage> referee_message_of(std::string_view line) {
    Words words{line};
    const std::string_view kind = words.kind();
    constexpr int most = std::numeric_limits<int>::max();
    if (kind == "start" && words.has(7)) {
        DuelStart start;
        // The reads must run in the order the words were written, which && guarantees. has(7)
        // above keeps them within the line.
        const bool read = words.number(start.player, 0, 1) &&
                          words.number(start.clock_start_ns, std::int64_t{0},
                                       std::numeric_limits<std::int64_t>::max()) &&
                          words.text(start.names[0]) && words.text(start.names[1]) &&
                          words.number(start.wins[0], 0, most) &&
                          words.number(start.wins[1], 0, most) && words.text(start.duel_id);
        return read ? std::optional<RefereeMessage>{start} : std::nullopt;
    }
    if (kind == "other-ended" && words.has(1)) {
        DuelOtherEnded ended;
        return words.number(ended.seconds, 0, most) ? std::optional<RefereeMessage>{ended}
                                                    : std::nullopt;
    }
    if (kind == "choices" && words.has(3)) {
        DuelChoices choices;
        return words.choices(choices) ? std::optional<RefereeMessage>{choices} : std::nullopt;
    }
    if (kind == "countdown" && words.has(1)) {
        DuelCountdown countdown;
        return words.number(countdown.clock_end_ns, std::int64_t{0},
                            std::numeric_limits<std::int64_t>::max())
                   ? std::optional<RefereeMessage>{countdown}
                   : std::nullopt;
    }
    if (kind == "other-result" && words.has(4)) {
        DuelOtherResult result;
        return words.round(result.round) ? std::optional<RefereeMessage>{result} : std::nullopt;
    }
    // The kinds that stand alone. The parts above return only for their own kind and word count,
    // so a line such as "start" with six words also gets here and matches nothing.
    const std::pair<std::string_view, RefereeMessage> bare[] = {
        {"other-encore", DuelOtherChoseEncore{}},
        {"again", DuelAgain{}},
        {"back", DuelBack{}},
        {"other-left", DuelOtherLeft{}},
        {"other-ready", DuelOtherReady{}},
    };
    for (const auto& [word, message] : bare) {
        // Without has(0), "again" followed by a stray word would pass as a plain "again".
        if (kind == word && words.has(0)) {
            return message;
        }
    }
    return std::nullopt;
}

// The counterpart for what a player sends; kinds that only the referee uses are refused here.
std::optional<PlayerMessage> player_message_of(std::string_view line) {
    Words words{line};
    if (words.kind() == "ended" && words.has(4)) {
        DuelEnded ended;
        return words.round(ended.round) ? std::optional<PlayerMessage>{ended} : std::nullopt;
    }
    if (words.kind() == "choices" && words.has(3)) {
        DuelChoices choices;
        return words.choices(choices) ? std::optional<PlayerMessage>{choices} : std::nullopt;
    }
    // Only kinds without words are left, so one check serves the whole table below.
    if (!words.has(0)) {
        return std::nullopt;
    }
    const std::pair<std::string_view, PlayerMessage> bare[] = {
        {"encore", DuelChose{true}},
        {"retour", DuelChose{false}},
        {"ready", DuelReady{}},
        {"leave", DuelLeave{}},
    };
    for (const auto& [word, message] : bare) {
        if (words.kind() == word) {
            return message;
        }
    }
    return std::nullopt;
}

// Gives the channel, or a text that says why the descriptor cannot be used. On any such failure
// the descriptor is left open as it was.
std::variant<DuelChannel, std::string> DuelChannel::open(std::string_view fd) {
    const std::optional<int> number = whole_number_in(fd, 0, std::numeric_limits<int>::max());
    if (!number) {
        return "--duel-fd needs the number of an open socket, not " + std::string{fd};
    }
    int type = 0;
    socklen_t length = sizeof type;
    // One call tests two things: it fails both for a number that is not open and for a descriptor
    // that is not a socket, and errno tells which.
    if (::getsockopt(*number, SOL_SOCKET, SO_TYPE, &type, &length) != 0) {
        return "--duel-fd " + std::string{fd} + ": " + std::strerror(errno);
    }
    if (type != SOCK_STREAM) {
        return "--duel-fd " + std::string{fd} + ": not a stream socket";
    }
    // The copy gets the lowest free number from 3 up, so it never takes the place of standard
    // input, output or error. It is closed on exec, so programs started later do not hold the
    // socket open.
    const int kept = ::fcntl(*number, F_DUPFD_CLOEXEC, 3);
    if (kept < 0) {
        return "--duel-fd " + std::string{fd} + ": " + std::strerror(errno);
    }
    // The copy replaces the original, which would otherwise keep the connection open after the
    // channel closes. Numbers 0 to 2 stay open, because a file opened later would be given the
    // freed number and act as a standard stream.
    if (*number > 2) {
        ::close(*number);
    }
    return adopt(kept);
}

// The channel owns `fd` from here on and closes it. O_NONBLOCK is added to the flags already set;
// it belongs to the open socket, so other descriptors for the same socket get it too.
DuelChannel DuelChannel::adopt(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return DuelChannel{fd};
}

// The source is left with -1, so its destructor closes nothing and its send and receive leave the
// socket alone.
DuelChannel::DuelChannel(DuelChannel&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), gone_(other.gone_), pending_(std::move(other.pending_)) {}

DuelChannel& DuelChannel::operator=(DuelChannel&& other) noexcept {
    // Moving a channel onto itself would otherwise close the very descriptor it is to keep.
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
        gone_ = other.gone_;
        pending_ = std::move(other.pending_);
    }
    return *this;
}

DuelChannel::~DuelChannel() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// Reports nothing to the caller: a failure only shows in gone_, after which further lines are
// dropped. `line` must already end in a line feed, as duel_line makes it.
void DuelChannel::send(std::string_view line) {
    if (fd_ < 0 || gone_) {
        return;
    }
    // A line is far smaller than the socket's buffer: one that does not go whole at once finds
    // a peer that has stopped reading.
    ssize_t sent = -1;
    do {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE, which
        // would end the program.
        sent = ::send(fd_, line.data(), line.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    // Covers both an error and a part sent. After a part, the next line would run into the cut
    // one, so the channel is given up.
    if (sent != static_cast<ssize_t>(line.size())) {
        gone_ = true;
    }
}

// Reads until the socket has nothing more to give, the peer has closed or an error ends the
// channel. Received bytes are appended as they come, since a read may end in the middle of a line.
void DuelChannel::take_in() {
    char buffer[longest_line];
    while (fd_ >= 0 && !gone_) {
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        // 0 means the peer has closed its side; any error not handled above counts the same.
        if (got <= 0) {
            gone_ = true;
            return;
        }
        pending_.append(buffer, static_cast<std::size_t>(got));
        // A peer that floods the line is gone as well: nothing it sends is ever that long.
        if (pending_.size() > longest_line * 16 ||
            (pending_.find('\n') == std::string::npos && pending_.size() > longest_line)) {
            // With a line end among them, up to 512 * 16 = 8192 bytes may wait; without one, 512.
            // Setting gone_ also ends the loop, while the bytes stay in pending_.
            gone_ = true;
        }
    }
}

// Never waits. The socket is read only when no complete line is held, so lines that arrived
// together come out one per call, in order.
std::optional<std::string> DuelChannel::receive() {
    if (pending_.find('\n') == std::string::npos) {
        take_in();
    }
    const std::size_t end = pending_.find('\n');
    if (end == std::string::npos) {
        return std::nullopt;
    }
    std::string line = pending_.substr(0, end);
    // Removes the line feed too; what follows it is kept for the next call.
    pending_.erase(0, end + 1);
    return line;
}

std::optional<std::string> DuelChannel::receive_by(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        // Tried before the deadline and gone_ are looked at, so a line that came just before the
        // peer closed is still returned, and a deadline already past still gets one try.
        if (auto line = receive()) {
            return line;
        }
        const auto left = deadline - std::chrono::steady_clock::now();
        if (gone_ || fd_ < 0 || left <= std::chrono::steady_clock::duration::zero()) {
            return std::nullopt;
        }
        pollfd watched{fd_, POLLIN, 0};
        // Rounded up: 0.4 ms cut to 0 would make poll return at once and the loop spin until the
        // deadline. The cap of 60 seconds keeps the value within an int; a longer wait just goes
        // round again.
        const auto left_ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        ::poll(&watched, 1, static_cast<int>(std::min<long long>(left_ms, 60'000)));
    }
}

std::variant<DuelStart, std::string> DuelChannel::receive_start(
    std::chrono::steady_clock::time_point deadline) {
    const std::optional<std::string> line = receive_by(deadline);
    if (!line) {
        // Gone means closed, failed or flooded; otherwise the deadline passed, and the channel can
        // still be used.
        return std::string{gone_ ? "the session is gone" : "the session said nothing"};
    }
    const auto message = referee_message_of(*line);
    // start is null both for a line that is no message and for a valid message of another kind.
    if (const auto* start = message ? std::get_if<DuelStart>(&*message) : nullptr) {
        return *start;
    }
    // A session that opens with anything else is not talked to further: later sends do nothing.
    gone_ = true;
    return "the session said \"" + *line + "\", not the start";
}

}  // namespace numerix
