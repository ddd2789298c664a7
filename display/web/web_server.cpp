// The only file that knows Boost.Beast and Asio: everything runs on the server's one thread,
// so the sessions share the server's state without locks. Only the mailbox of the latest page
// is shared with the display's thread.

#include "web_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "access_key.h"
#include "browser_page.h"
#include "platform/whole_number.h"

namespace numerix {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

using namespace std::chrono_literals;

// A connection that has not sent a whole request with the key by then is cut.
constexpr auto key_time_limit = 2s;
// A browser that has not taken a message in by then has stopped reading.
constexpr auto write_time_limit = 10s;
// Past this much waiting to be sent, a browser that reads slowly gets the whole page again
// once it has caught up, instead of every change in between.
constexpr std::size_t max_queued_bytes = 512 * 1024;
// Connections that have not shown the key yet, at once. One more pushes out the one that has
// waited longest, so that strangers who hold connections open cannot keep a browser with the
// key out: its request comes at once, and is read before it is the oldest.
constexpr std::size_t max_keyless = 64;
// Connections that have shown the key, at once: the browsers and the pages being sent.
constexpr int max_keyed = 2 * static_cast<int>(max_browsers);
// How long a display that closes waits for its browsers to take its goodbye.
constexpr auto goodbye_limit = 1s;

using Outgoing = std::shared_ptr<const std::string>;

Outgoing shared(std::string bytes) {
    return std::make_shared<const std::string>(std::move(bytes));
}

}  // namespace

class BrowserSession;
class HttpSession;

struct WebServer::Parts {
    std::string key;
    InputSink sink;
    std::string url;
    bool loopback = false;

    // Written by the display's thread, taken by the server's.
    std::mutex mailbox_lock;
    Frame mailbox;
    bool mailbox_full = false;

    // The server's thread only.
    Frame shown;                         // what every browser shows once its messages have arrived
    Frame incoming;                      // the next frame, taken from the mailbox
    std::string foreground;              // the program in front, as the browsers are told
    std::set<BrowserSession*> browsers;  // those whose WebSocket is open
    int browser_slots = 0;               // those and the ones opening
    std::uint64_t browsers_opened = 0;   // numbers each browser for the input it sends
    std::list<HttpSession*> keyless;     // oldest first
    int keyed = 0;

    std::size_t goodbyes_unanswered = 0;

    // Declared after what the sessions use: destroying the context destroys the sessions.
    net::io_context io{1};
    tcp::acceptor acceptor{io};
    net::steady_timer goodbye_timer{io};
    std::thread thread;

    void accept();
    void take_frame();
    void broadcast(const Outgoing& message);
    // Tells every browser that the display is closing, and stops once all have answered or
    // goodbye_limit has passed.
    void say_goodbye();
    void goodbye_answered();
};

namespace {

// Counts a connection for as long as it lives.
class Counted {
  public:
    explicit Counted(int& count) : count_(count) { ++count_; }
    ~Counted() { --count_; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

  private:
    int& count_;
};

}  // namespace

// One browser's WebSocket: the frames and tones go out, its input comes in.
class BrowserSession : public std::enable_shared_from_this<BrowserSession> {
  public:
    BrowserSession(beast::tcp_stream stream, WebServer::Parts& server)
        : keyed_(server.keyed),
          slot_(server.browser_slots),
          socket_(std::move(stream)),
          server_(server),
          write_timer_(server.io),
          number_(++server.browsers_opened) {}

    ~BrowserSession() {
        server_.browsers.erase(this);
        server_.sink(number_, BrowserGone{});
    }

    void start(http::request<http::empty_body> request) {
        request_ = std::move(request);
        beast::get_lowest_layer(socket_).expires_never();  // the WebSocket keeps its own time
        socket_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        socket_.read_message_max(max_browser_message);
        socket_.async_accept(request_, [self = shared_from_this()](beast::error_code error) {
            self->on_accepted(error);
        });
    }

    // Queues a message; a browser far behind gets the whole page once it catches up instead.
    void send(const Outgoing& message) {
        if (needs_whole_page_) {
            return;
        }
        if (queued_bytes_ + message->size() > max_queued_bytes) {
            // The front one is being written from: it stays until the write is done.
            queue_.resize(writing_ ? 1 : 0);
            queued_bytes_ = queue_.empty() ? 0 : queue_.front()->size();
            needs_whole_page_ = true;
        } else {
            queue_.push_back(message);
            queued_bytes_ += message->size();
        }
        if (!writing_) {
            write_next();
        }
    }

    // The WebSocket's closing handshake, with the code the page takes for the end of the
    // session. What is being written goes first; the rest is left, and nothing more is sent.
    void say_goodbye() {
        server_.browsers.erase(this);
        queue_.resize(writing_ ? 1 : 0);
        queued_bytes_ = queue_.empty() ? 0 : queue_.front()->size();
        needs_whole_page_ = false;
        socket_.async_close(
            websocket::close_code::going_away,
            [self = shared_from_this()](beast::error_code) { self->server_.goodbye_answered(); });
    }

  private:
    void on_accepted(beast::error_code error) {
        if (error) {
            return;
        }
        server_.browsers.insert(this);
        send(shared(encode_palette()));
        send(shared(encode_full_page(server_.shown)));
        send(shared(encode_foreground(server_.foreground)));
        read_next();
    }

    void read_next() {
        socket_.async_read(incoming_,
                           [self = shared_from_this()](beast::error_code error, std::size_t) {
                               self->on_read(error);
                           });
    }

    void on_read(beast::error_code error) {
        if (error) {
            cut_off();  // gone, or a message longer than any the page sends
            return;
        }
        const std::string text = beast::buffers_to_string(incoming_.data());
        incoming_.consume(incoming_.size());
        const auto input = socket_.got_text() ? parse_browser_input(text) : std::nullopt;
        if (!input) {
            cut_off();
            return;
        }
        server_.sink(number_, *input);
        read_next();
    }

    void write_next() {
        if (queue_.empty() && needs_whole_page_) {
            needs_whole_page_ = false;
            queue_.push_back(shared(encode_full_page(server_.shown)));
            queued_bytes_ = queue_.back()->size();
        }
        if (queue_.empty()) {
            writing_ = false;
            return;
        }
        writing_ = true;
        write_timer_.expires_after(write_time_limit);
        write_timer_.async_wait([weak = weak_from_this()](beast::error_code error) {
            if (auto self = weak.lock(); self && !error) {
                self->cut_off();
            }
        });
        socket_.binary(true);
        socket_.async_write(net::buffer(*queue_.front()),
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                                self->on_written(error);
                            });
    }

    void on_written(beast::error_code error) {
        write_timer_.cancel();
        if (error) {
            cut_off();
            return;
        }
        queued_bytes_ -= queue_.front()->size();
        queue_.pop_front();
        write_next();
    }

    // Ends this connection only; the handlers still pending finish with an error.
    void cut_off() {
        server_.browsers.erase(this);
        write_timer_.cancel();
        beast::get_lowest_layer(socket_).close();
    }

    Counted keyed_;
    Counted slot_;
    websocket::stream<beast::tcp_stream> socket_;
    WebServer::Parts& server_;
    http::request<http::empty_body> request_;  // kept until the handshake is done
    beast::flat_buffer incoming_;
    std::deque<Outgoing> queue_;  // the front one is being written
    std::size_t queued_bytes_ = 0;
    bool writing_ = false;
    bool needs_whole_page_ = false;
    net::steady_timer write_timer_;
    const std::uint64_t number_;
};

// One HTTP request, answered and closed, or handed over to a BrowserSession.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    HttpSession(tcp::socket socket, WebServer::Parts& server)
        : stream_(std::move(socket)),
          server_(server),
          keyless_place_(server.keyless.insert(server.keyless.end(), this)) {}

    ~HttpSession() { leave_keyless(); }

    void start() {
        parser_.header_limit(8 * 1024);
        stream_.expires_after(key_time_limit);
        http::async_read(stream_, buffer_, parser_,
                         [self = shared_from_this()](beast::error_code error, std::size_t) {
                             self->on_request(error);
                         });
    }

    // Makes room for a newer connection; its pending read ends with an error.
    void push_out() {
        leave_keyless();
        beast::error_code ignored;
        stream_.socket().close(ignored);
    }

  private:
    void leave_keyless() {
        if (keyless_place_) {
            server_.keyless.erase(*keyless_place_);
            keyless_place_.reset();
        }
    }

    void on_request(beast::error_code error) {
        if (error) {
            return;  // closed, too long, too slow, pushed out, or not HTTP
        }
        const auto& request = parser_.get();
        const RequestFacts facts{
            std::string_view{request.method_string().data(), request.method_string().size()},
            std::string_view{request.target().data(), request.target().size()},
            websocket::is_upgrade(request),
            std::string_view{request[http::field::host].data(), request[http::field::host].size()},
            std::string_view{request[http::field::origin].data(),
                             request[http::field::origin].size()},
        };
        const Verdict verdict = judge_request(facts, server_.key);
        // Only a refusal is answered without the key: it comes under the keyless limits.
        if (verdict != Verdict::forbidden) {
            leave_keyless();
            if (server_.keyed >= max_keyed) {
                answer(http::status::service_unavailable, "text/plain; charset=utf-8",
                       "Trop de connexions sont ouvertes sur cet affichage.\n");
                return;
            }
            keyed_.emplace(server_.keyed);
            stream_.expires_after(write_time_limit);
        }
        switch (verdict) {
            case Verdict::serve_page:
                answer(http::status::ok, "text/html; charset=utf-8", std::string{browser_page});
                break;
            case Verdict::open_socket:
                if (server_.browser_slots >= static_cast<int>(max_browsers)) {
                    answer(http::status::service_unavailable, "text/plain; charset=utf-8",
                           "Trop de navigateurs sont ouverts sur cet affichage.\n");
                } else {
                    std::make_shared<BrowserSession>(std::move(stream_), server_)
                        ->start(parser_.release());
                }
                break;
            case Verdict::forbidden:
                answer(http::status::forbidden, "text/plain; charset=utf-8",
                       "Accès refusé : ouvrez l'adresse complète, avec sa clé, que "
                       "numerix-display a affichée.\n");
                break;
            case Verdict::not_found:
                answer(http::status::not_found, "text/plain; charset=utf-8", "Rien ici.\n");
                break;
            case Verdict::not_allowed:
                answer(http::status::method_not_allowed, "text/plain; charset=utf-8",
                       "Seule la lecture est permise.\n");
                break;
        }
    }

    void answer(http::status status, std::string_view type, std::string body) {
        auto response = std::make_shared<http::response<http::string_body>>(status, 11);
        response->set(http::field::server, "numerix-display");
        response->set(http::field::content_type, beast::string_view{type.data(), type.size()});
        response->set(http::field::cache_control, "no-store");
        response->set("Referrer-Policy", "no-referrer");
        response->set("X-Content-Type-Options", "nosniff");
        response->set("Content-Security-Policy",
                      "default-src 'none'; script-src 'unsafe-inline'; "
                      "style-src 'unsafe-inline'; connect-src 'self'; frame-ancestors 'none'");
        response->keep_alive(false);
        response->body() = std::move(body);
        response->prepare_payload();
        http::async_write(stream_, *response,
                          [self = shared_from_this(), response](beast::error_code, std::size_t) {
                              beast::error_code ignored;
                              self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                          });
    }

    beast::tcp_stream stream_;
    WebServer::Parts& server_;
    beast::flat_buffer buffer_;
    http::request_parser<http::empty_body> parser_;
    std::optional<std::list<HttpSession*>::iterator> keyless_place_;
    std::optional<Counted> keyed_;
};

void WebServer::Parts::accept() {
    acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
        if (error == net::error::operation_aborted) {
            return;  // the server is closing
        }
        if (!error) {
            if (keyless.size() >= max_keyless) {
                keyless.front()->push_out();
            }
            socket.set_option(tcp::no_delay{true});
            std::make_shared<HttpSession>(std::move(socket), *this)->start();
        }
        accept();
    });
}

void WebServer::Parts::take_frame() {
    {
        const std::lock_guard hold{mailbox_lock};
        std::swap(incoming, mailbox);
        mailbox_full = false;
    }
    const std::vector<Rect> rects = changed_rects(shown, incoming);
    std::swap(shown, incoming);
    if (!rects.empty()) {
        broadcast(shared(encode_update(shown, rects)));
    }
}

void WebServer::Parts::say_goodbye() {
    acceptor.close();
    goodbye_timer.expires_after(goodbye_limit);
    goodbye_timer.async_wait([this](beast::error_code) { io.stop(); });
    const std::vector<BrowserSession*> targets{browsers.begin(), browsers.end()};
    goodbyes_unanswered = targets.size();
    if (targets.empty()) {
        io.stop();
    }
    for (BrowserSession* browser : targets) {
        browser->say_goodbye();
    }
}

void WebServer::Parts::goodbye_answered() {
    if (--goodbyes_unanswered == 0) {
        io.stop();
    }
}

void WebServer::Parts::broadcast(const Outgoing& message) {
    // A browser cut off while sending leaves the set: walk a copy.
    const std::vector<BrowserSession*> targets{browsers.begin(), browsers.end()};
    for (BrowserSession* browser : targets) {
        if (browsers.contains(browser)) {
            browser->send(message);
        }
    }
}

std::optional<WebAddress> parse_web_address(std::string_view text) {
    WebAddress address;
    std::string_view port = text;
    if (const auto colon = text.rfind(':'); colon != std::string_view::npos) {
        std::string_view host = text.substr(0, colon);
        if (host.starts_with('[') && host.ends_with(']')) {
            host = host.substr(1, host.size() - 2);
        }
        boost::system::error_code error;
        net::ip::make_address(std::string{host}, error);
        if (error) {
            return std::nullopt;
        }
        address.host = host;
        port = text.substr(colon + 1);
    }
    const auto value = whole_number<std::uint16_t>(port);
    if (!value) {
        return std::nullopt;
    }
    address.port = *value;
    return address;
}

std::unique_ptr<WebServer> WebServer::start(const WebAddress& address, std::string key,
                                            InputSink sink, std::string& reason) {
    auto parts = std::make_unique<Parts>();
    parts->key = std::move(key);
    parts->sink = std::move(sink);
    boost::system::error_code error;
    const auto ip = net::ip::make_address(address.host, error);
    const tcp::endpoint endpoint{ip, address.port};
    if (!error) {
        parts->acceptor.open(endpoint.protocol(), error);
    }
    if (!error) {
        parts->acceptor.set_option(net::socket_base::reuse_address{true}, error);
    }
    if (!error) {
        parts->acceptor.bind(endpoint, error);
    }
    if (!error) {
        parts->acceptor.listen(net::socket_base::max_listen_connections, error);
    }
    if (error) {
        reason = "cannot listen for browsers at " + address.host + " port " +
                 std::to_string(address.port) + ": " + error.message();
        return nullptr;
    }
    const auto bound = parts->acceptor.local_endpoint();
    const std::string host = ip.is_v6() ? "[" + address.host + "]" : address.host;
    parts->url = "http://" + host + ":" + std::to_string(bound.port()) + "/?key=" + parts->key;
    parts->loopback = ip.is_loopback();
    parts->accept();
    Parts& running = *parts;
    parts->thread = std::thread{[&running] { running.io.run(); }};
    return std::unique_ptr<WebServer>{new WebServer{std::move(parts)}};
}

WebServer::WebServer(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

WebServer::~WebServer() {
    net::post(parts_->io, [&parts = *parts_] { parts.say_goodbye(); });
    parts_->thread.join();
}

std::string WebServer::url() const {
    return parts_->url;
}

bool WebServer::loopback() const {
    return parts_->loopback;
}

void WebServer::show(const PageMemory& page, const PointerReport& pointer) {
    bool first = false;
    {
        const std::lock_guard hold{parts_->mailbox_lock};
        compose_frame(parts_->mailbox, page, pointer.shown_at());
        first = !std::exchange(parts_->mailbox_full, true);
    }
    // A frame the server has not taken yet was just replaced: one take is already on its way.
    if (first) {
        net::post(parts_->io, [&parts = *parts_] { parts.take_frame(); });
    }
}

void WebServer::play_tone(int frequency_hz, double duration_ticks) {
    net::post(parts_->io,
              [&parts = *parts_, message = shared(encode_tone(frequency_hz, duration_ticks))] {
                  parts.broadcast(message);
              });
}

void WebServer::show_foreground(std::string program_name) {
    net::post(parts_->io, [&parts = *parts_, name = std::move(program_name)] {
        parts.foreground = name;
        parts.broadcast(shared(encode_foreground(name)));
    });
}

}  // namespace numerix
