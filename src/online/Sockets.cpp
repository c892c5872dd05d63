// Client and server share this file because Beast is so slow to compile.
// A connection belongs to its pending operations, and ends with the last of them.
#include "online/Sockets.h"

// Asio's deprecated forms both set the failure they are given and return it.
#define BOOST_ASIO_NO_DEPRECATED
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/resource.h>

#include "core/Error.h"

namespace vm {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using namespace std::chrono_literals;

using Tcp = asio::ip::tcp;
using PlainStream = Tcp::socket;
using SecureStream = asio::ssl::stream<Tcp::socket>;
using Failure = beast::error_code;
using WebRequest = http::request<http::empty_body>;
/// What reaches the server: its body is read, so that it can be answered, and then ignored.
using VisitRequest = http::request<http::string_body>;
/// One handler type for all operations keeps the number of instantiations down.
using Done = std::function<void(Failure)>;
using Moved = std::function<void(Failure, std::size_t)>;

// Limits three things: dialing a WebSocket, its opening or closing handshake, and the whole visit
// of a plain web request to the server.
constexpr auto kHandshakeTimeout = 10s;
/// A peer that answers no ping for this long is taken for dead.
constexpr auto kSilenceTimeout = 30s;
// The longest that destroying a SocketNetwork may block while messages are still going out.
constexpr auto kFlushTimeout = 500ms;
/// How long accepting rests after a failure, such as running out of descriptors.
constexpr auto kAcceptRest = 100ms;
/// Descriptors that the server keeps for its files rather than for connections.
constexpr int kReservedDescriptors = 128;
/// Read at a time, so that a message that comes too slowly can be noticed.
constexpr std::size_t kReadChunk = 64 << 10;
/// Reading pauses at so many of the longest messages unread; a peer that lets that much pile up unsent is
/// dropped.
constexpr std::size_t kMostQueuedMessages = 4;
/// What a queued message costs beside its bytes, so that empty ones count too.
constexpr std::size_t kMessageOverhead = 64;
// Bounds one poll, so that handlers which keep making new work cannot hold up the caller for good.
constexpr int kMostHandlersAPoll = 10'000;

std::chrono::milliseconds ToDuration(double seconds) {
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

/// As many descriptors as the system allows this process, of which so many may be connections.
int RaiseDescriptorLimit() {
    // Raises the soft limit towards the hard one, at most to 65536. It is read again afterwards
    // because the system may refuse the change, and the answer must rest on the limit in force.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024 - kReservedDescriptors;
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 1 << 16);
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
    // A limit of 1024 leaves 896 for connections. A very low one, such as 100, would give a
    // negative number, so at least 16 are granted.
    return std::max(16, static_cast<int>(limit.rlim_cur) - kReservedDescriptors);
}

void RunReady(asio::io_context& io) {
    // A context that ran out of work counts as stopped and would run nothing more until it is
    // restarted.
    io.restart();
    for (int count = 0; count < kMostHandlersAPoll && io.poll_one() > 0;) ++count;
}

/// Messages in order, with their total size.
struct MessageQueue {
    // Push and Pop must count the same overhead, or Bytes would drift away from what is queued.
    // Pop needs a queue that is not empty.
    void Push(std::string message) {
        Bytes += message.size() + kMessageOverhead;
        Messages.push_back(std::move(message));
    }
    std::string Pop() {
        std::string message = std::move(Messages.front());
        Messages.pop_front();
        Bytes -= message.size() + kMessageOverhead;
        return message;
    }
    bool IsEmpty() const { return Messages.empty(); }
    // Tested before a message is added, so the queue can pass the limit by one message. With a
    // longest message of 1000 bytes Most is 4000: three full ones count 3192 and leave room, a
    // fourth makes 4256 and fills it.
    bool IsFull() const { return Bytes > Most; }

    std::deque<std::string> Messages;
    std::size_t Bytes = 0;
    std::size_t Most = kMostQueuedMessages * kLongestMessage;
};

/// Makes one outgoing connection, within a time limit that runs until Finish.
class Dialer : public std::enable_shared_from_this<Dialer> {
public:
    Dialer(asio::io_context& io, Endpoint endpoint) : Target(std::move(endpoint)), resolver(io), timer(io) {}

    /// `onTimeout` must close the stream, which `done` keeps alive.
    template <class Stream>
    void Dial(Stream& stream, std::chrono::milliseconds limit, std::function<void()> onTimeout, Done done) {
        timer.expires_after(limit);
        // Cancelling does not reach a wait that has already run out and is queued to be handled,
        // so isFinished is tested as well. Finish comes before onTimeout so that a pending lookup
        // cannot go on to connect.
        timer.async_wait([self = shared_from_this(), onTimeout](Failure cancelled) {
            if (cancelled || self->isFinished) return;
            self->Finish();
            onTimeout();
        });
        Connect(beast::get_lowest_layer(stream), [self = shared_from_this(), &stream, done](Failure failure) {
            failure ? done(failure) : self->Secure(stream, done);
        });
    }
    // The caller chooses what the time limit covers. A WebSocket calls this as soon as it is
    // connected, a download only when its response is complete or has failed.
    void Finish() {
        isFinished = true;
        timer.cancel();
        resolver.cancel();
    }

    const Endpoint Target;

private:
    void Connect(Tcp::socket& socket, Done done) {
        const auto onResolved = [self = shared_from_this(), &socket, done](Failure failure, auto addresses) {
            // A lookup can succeed just as the time runs out. Connecting then would open the
            // socket again after onTimeout closed it.
            if (failure || self->isFinished) return done(failure ? failure : asio::error::operation_aborted);
            // Tries the addresses in turn until one accepts. Turning off the delay sends small
            // messages at once, and a failure to do so counts as a failed connection.
            asio::async_connect(socket, addresses, [&socket, done](Failure failure, const Tcp::endpoint&) {
                if (!failure) socket.set_option(Tcp::no_delay(true), failure);
                done(failure);
            });
        };
        resolver.async_resolve(Target.Host, std::to_string(Target.Port), Tcp::resolver::flags(), onResolved);
    }
    // Overloads on the stream's type let Dial serve both kinds: a plain stream is ready as soon as
    // it is connected.
    void Secure(PlainStream&, const Done& done) { done({}); }
    // The certificate must lead to an authority that the context trusts and must name the target
    // host. The host name is also sent in the handshake, so that a server with several hosts can
    // pick the right certificate. All of this must be set before the handshake starts.
    void Secure(SecureStream& stream, const Done& done) {
        stream.set_verify_mode(asio::ssl::verify_peer);
        stream.set_verify_callback(asio::ssl::host_name_verification(Target.Host));
        SSL_set_tlsext_host_name(stream.native_handle(), Target.Host.c_str());
        stream.async_handshake(asio::ssl::stream_base::client, Done(done));
    }

    Tcp::resolver resolver;
    asio::steady_timer timer;
    bool isFinished = false;
};

/// A channel that can tell whether it still has something to send.
class SocketChannel : public Channel {
public:
    virtual bool IsSending() const = 0;
};

/// A WebSocket, on either side.
template <class Stream>
class WebSocket final : public SocketChannel, public std::enable_shared_from_this<WebSocket<Stream>> {
public:
    template <class... Args>
    explicit WebSocket(Args&&... args)
        : socket(std::forward<Args>(args)...), messageTimer(socket.get_executor()) {
        socket.binary(true);
        // Sends each message as one frame instead of cutting it to the size of the write buffer.
        socket.auto_fragment(false);
        socket.read_message_max(kLongestMessage);
        // The last value turns on Beast's own pings, so a peer that is quiet but alive is kept
        // while a dead one runs into the silence limit.
        socket.set_option(websocket::stream_base::timeout{kHandshakeTimeout, kSilenceTimeout, true});
    }

    void Dial(std::shared_ptr<Dialer> newDialer) {
        dialer = std::move(newDialer);
        const auto self = this->shared_from_this();
        dialer->Dial(
            socket.next_layer(), kHandshakeTimeout, [self] { self->Abort(); },
            [self](Failure failure) {
                // The dialer's limit ends here because the stream's own handshake limit takes
                // over. Opening can thus take up to 10 seconds for the connection and 10 more for
                // the handshake.
                self->dialer->Finish();
                if (failure) return self->Abort();
                self->socket.async_handshake(self->dialer->Target.Authority(), self->dialer->Target.Path,
                                             self->WhenOpened());
            });
    }
    /// For the server's side: `place` is held for as long as the socket lives.
    void Accept(const VisitRequest& request, std::shared_ptr<void> place, const ServerLimits& limits) {
        serverPlace = std::move(place);
        // The server's limits replace the client's defaults here, before the handshake, while
        // nothing has been read yet.
        messageTimeout = ToDuration(limits.MessageSeconds);
        socket.read_message_max(limits.LongestMessage);
        incoming = {.Most = kMostQueuedMessages * limits.LongestMessage};
        socket.async_accept(request, WhenOpened());
    }

    void Send(std::string message) override {
        // Messages are accepted while still connecting, and WhenOpened sends them. After a close
        // code is set they are dropped. One that is too long closes the connection with that
        // reason, and a full queue means that the peer has stopped taking messages.
        if (closeCode) return;
        if (message.size() > kLongestMessage) return Close(CloseCode::kTooBig);
        if (outgoing.IsFull()) return Abort();
        outgoing.Push(std::move(message));
        Write();
    }
    std::optional<std::string> Receive() override {
        if (incoming.IsEmpty()) return {};
        std::string message = incoming.Pop();
        // Taking a message may end the pause that a full queue put on reading.
        Read();
        return message;
    }
    // Unread messages are dropped, but those already queued to go out are still written before the
    // goodbye. The first code stands when this is called again. During connecting both calls below
    // do nothing, and WhenOpened finishes the job.
    void Close(int code) override {
        incoming = {};
        closeCode = closeCode.value_or(code);
        Write();
        Read();
    }
    // The code is held back until the messages that came before it have been taken, so a reader
    // that polls both loses nothing.
    std::optional<int> ClosedWith() override { return incoming.IsEmpty() ? closeCode : std::nullopt; }
    // Stays true during the closing handshake too, because SayGoodbye sets isWriting, and so the
    // network's destructor waits for the goodbye.
    bool IsSending() const override { return phase != Phase::Ended && (isWriting || !outgoing.IsEmpty()); }

private:
    // Read and Write start operations only while Open. Ended is final, since WhenOpened refuses to
    // leave it.
    enum class Phase { Connecting, Open, Closing, Ended };

    Done WhenOpened() {
        return [self = this->shared_from_this()](Failure failure) {
            // The socket may have been aborted while a successful handshake was already queued to
            // be handled.
            if (failure || self->phase == Phase::Ended) return self->Abort();
            self->phase = Phase::Open;
            // Sends what was queued while connecting, or says goodbye if Close came first.
            self->Write();
            self->Read();
        };
    }

    void Read() {
        // Beast allows one read at a time, which isReading ensures. Every finished piece leads
        // back here, so reading goes on by itself until the queue is full or the phase changes.
        // Since the queue grows by whole messages, a pause falls between two of them.
        if (phase != Phase::Open || isReading || incoming.IsFull()) return;
        isReading = true;
        socket.async_read_some(buffer, kReadChunk,
                               Moved([self = this->shared_from_this()](Failure failure, std::size_t) {
                                   self->isReading = false;
                                   if (failure) return self->EndWith(failure);
                                   self->socket.is_message_done() ? self->TakeMessage() : self->ReadMore();
                               }));
    }
    /// A message that has begun must end in time, so that a peer cannot hold the socket with a trickle.
    void ReadMore() {
        // Started by the first unfinished piece and not renewed by later ones, so the limit covers
        // the message as a whole, however many pieces it takes.
        if (!isMessageTimed) {
            isMessageTimed = true;
            messageTimer.expires_after(messageTimeout);
            messageTimer.async_wait([self = this->shared_from_this()](Failure cancelled) {
                if (!cancelled) self->Abort();
            });
        }
        Read();
    }
    void TakeMessage() {
        isMessageTimed = false;
        messageTimer.cancel();
        // Once a close code is set, reading only serves to reach the peer's own goodbye, so the
        // message is thrown away. The buffer is cleared in either case, as the next message is
        // gathered in it from the start.
        if (!closeCode) incoming.Push(beast::buffers_to_string(buffer.data()));
        buffer.clear();
        Read();
    }
    // Picks the most telling code: one that is already set, then the one in the peer's close
    // frame, then the code for a message that was too long. If none fits, Abort falls back to the
    // abnormal code.
    void EndWith(Failure failure) {
        const int peerCode = socket.reason().code;
        if (!closeCode && peerCode != websocket::close_code::none) closeCode = peerCode;
        if (!closeCode && failure == websocket::error::message_too_big) closeCode = CloseCode::kTooBig;
        Abort();
    }

    void Write() {
        if (phase != Phase::Open || isWriting) return;
        // Goodbye waits for an empty queue, so everything sent before Close goes out first.
        if (outgoing.IsEmpty()) return closeCode ? SayGoodbye() : void();
        isWriting = true;
        written = outgoing.Pop();
        socket.async_write(asio::buffer(written),
                           Moved([self = this->shared_from_this()](Failure failure, std::size_t) {
                               self->isWriting = false;
                               // The reader meets a failure too, after what the peer sent before it.
                               if (!failure) self->Write();
                           }));
    }
    void SayGoodbye() {
        // The WebSocket standard reserves the abnormal code for local use and forbids it in a
        // close frame, so the connection is just dropped.
        if (*closeCode == CloseCode::kAbnormal) return Abort();
        // Leaving Open first keeps new reads and writes from starting during the close handshake,
        // which has the stream's handshake limit.
        phase = Phase::Closing;
        isWriting = true;
        socket.async_close(static_cast<std::uint16_t>(*closeCode),
                           Done([self = this->shared_from_this()](Failure) { self->Abort(); }));
    }
    // The end of every path, and often reached more than once, so it keeps a code that is already
    // set and ignores a failure to close. Closing the lowest layer makes the pending operations
    // fail. Their handlers then let go of this object.
    void Abort() {
        phase = Phase::Ended;
        closeCode = closeCode.value_or(CloseCode::kAbnormal);
        messageTimer.cancel();
        Failure ignored;
        beast::get_lowest_layer(socket).close(ignored);
    }

    // The false leaves out support for compressed messages.
    websocket::stream<Stream, false> socket;
    asio::steady_timer messageTimer;
    std::chrono::milliseconds messageTimeout = kSilenceTimeout;
    bool isMessageTimed = false;
    std::shared_ptr<void> serverPlace;
    std::shared_ptr<Dialer> dialer;
    beast::flat_buffer buffer;
    MessageQueue incoming;
    MessageQueue outgoing;
    // The write refers to these bytes without copying them, so they must stay unchanged until it
    // completes.
    std::string written;
    // Set once and then kept. From then on Send does nothing and arriving messages are discarded.
    std::optional<int> closeCode;
    Phase phase = Phase::Connecting;
    bool isReading = false;
    bool isWriting = false;
};

/// What the user of a WebSocket holds, so that dropping it closes the socket. It keeps the socket's context
/// alive, and so may outlive the network or the server that made it.
class ChannelHandle final : public Channel {
public:
    ChannelHandle(std::shared_ptr<void> context, std::shared_ptr<Channel> socket, std::string peer = {})
        : context(std::move(context)), socket(std::move(socket)), peer(std::move(peer)) {}
    // Messages sent just before the handle is dropped still go out, as Close writes the queue
    // first. If a code was set earlier, it stands.
    ~ChannelHandle() override { socket->Close(CloseCode::kAbnormal); }

    void Send(std::string message) override { socket->Send(std::move(message)); }
    std::optional<std::string> Receive() override { return socket->Receive(); }
    void Close(int code) override { socket->Close(code); }
    std::optional<int> ClosedWith() override { return socket->ClosedWith(); }
    std::string PeerAddress() const override { return peer; }

private:
    // Declared before the socket and so released after it, because a socket must not outlive its
    // context.
    std::shared_ptr<void> context;
    std::shared_ptr<Channel> socket;
    std::string peer;
};

/// One GET, on a connection of its own.
template <class Stream>
class WebDownload : public std::enable_shared_from_this<WebDownload<Stream>> {
public:
    template <class... Args>
    explicit WebDownload(Args&&... args) : stream(std::forward<Args>(args)...) {}

    // Returns the exchange at once, still unanswered; it is filled in while the network is polled.
    // The handlers share ownership of this object, so the caller need not keep it.
    Ptr<HttpExchange> Start(std::shared_ptr<Dialer> newDialer, double timeoutSeconds) {
        dialer = std::move(newDialer);
        request = {http::verb::get, dialer->Target.Path, 11};
        request.set(http::field::host, dialer->Target.Authority());
        request.keep_alive(false);
        // A longer body makes the read fail, and the exchange then reports that failure.
        parser.body_limit(kLongestMessage);
        const auto self = this->shared_from_this();
        dialer->Dial(
            stream, ToDuration(timeoutSeconds), [self] { self->End(asio::error::timed_out); },
            [self](Failure failure) { failure ? self->End(failure) : self->Ask(); });
        return exchange;
    }

private:
    void Ask() {
        const auto self = this->shared_from_this();
        http::async_write(stream, request, Moved([self](Failure failure, std::size_t) {
                              if (failure) return self->End(failure);
                              http::async_read(self->stream, self->buffer, self->parser,
                                               Moved([self](Failure end, std::size_t) { self->End(end); }));
                          }));
    }
    void End(Failure failure) {
        // The first outcome stands. After a timeout, closing the stream makes the pending
        // operation fail and come here a second time.
        if (exchange->IsDone()) return;
        if (failure) {
            exchange->Failure = failure.message();
        } else {
            // Any status that the server sends is a response, so a 404 lands here and not in
            // Failure.
            exchange->Response = {static_cast<int>(parser.get().result_int()), parser.get().body()};
        }
        dialer->Finish();
        beast::get_lowest_layer(stream).close(failure);
    }

    Stream stream;
    std::shared_ptr<Dialer> dialer;
    WebRequest request;
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    Ptr<HttpExchange> exchange = New<HttpExchange>();
};

/// The server's open connections, in all and by the address that they come from.
class Admissions : public std::enable_shared_from_this<Admissions> {
public:
    Admissions(int most, int mostPerAddress) : most(most), mostPerAddress(mostPerAddress) {}

    /// A place that is held until it is dropped; none when the server or the address has no room left.
    std::shared_ptr<void> Admit(const asio::ip::address& from) {
        // With two allowed for each address, a third connection from one address gets nothing
        // until one of the first two drops its place. The total is tested first, so a full server
        // adds no entry to the map.
        if (total >= most || byAddress[from] >= mostPerAddress) return nullptr;
        ++byAddress[from];
        ++total;
        return std::make_shared<Place>(weak_from_this(), from);
    }

private:
    // Gives the place back when its last holder goes. The weak owner lets a connection outlive the
    // server, in which case there is nothing left to count.
    struct Place {
        Place(std::weak_ptr<Admissions> owner, asio::ip::address from)
            : owner(std::move(owner)), from(from) {}
        ~Place() {
            if (const auto admissions = owner.lock()) admissions->Release(from);
        }
        std::weak_ptr<Admissions> owner;
        asio::ip::address from;
    };

    void Release(const asio::ip::address& from) {
        --total;
        // Entries at zero are removed, so the map does not grow with every address that ever
        // connected.
        if (--byAddress[from] == 0) byAddress.erase(from);
    }

    const int most;
    const int mostPerAddress;
    int total = 0;
    std::map<asio::ip::address, int> byAddress;
};

/// A connection that has reached the server: it makes one web request, or becomes a WebSocket.
class Visit : public std::enable_shared_from_this<Visit> {
public:
    Visit(NetworkService& service, Tcp::socket socket, std::weak_ptr<void> context,
          std::shared_ptr<void> place, const ServerLimits& limits)
        : service(service),
          context(std::move(context)),
          socket(std::move(socket)),
          timer(this->socket.get_executor()),
          place(std::move(place)),
          limits(limits) {}

    void Start() {
        Failure ignored;
        socket.set_option(Tcp::no_delay(true), ignored);
        timer.expires_after(kHandshakeTimeout);
        // Held weakly, so that a finished visit ends at once and not when the time runs out. The
        // limit is not renewed, so it covers both reading the request and writing the response.
        timer.async_wait([weak = weak_from_this()](Failure failure) {
            if (const auto self = weak.lock()) self->socket.close(failure);
        });
        parser.body_limit(kLongestGreeting);
        http::async_read(socket, buffer, parser,
                         Moved([self = shared_from_this()](Failure failure, std::size_t) {
                             if (!failure) return self->Answer(self->parser.get());
                             // An oversized body is the one failure that gets an answer. After any
                             // other the handler drops the visit, which closes the socket.
                             if (failure == http::error::body_limit) self->Respond({413});
                         }));
    }

private:
    void Answer(const VisitRequest& request) {
        const std::string path(request.target());
        if (websocket::is_upgrade(request)) {
            Failure ignored;
            // Asked before the socket is moved into the WebSocket, since afterwards this one has
            // no peer.
            std::string peer = socket.remote_endpoint(ignored).address().to_string();
            const auto webSocket = std::make_shared<WebSocket<PlainStream>>(std::move(socket));
            webSocket->Accept(request, std::move(place), limits);
            // The service gets its channel before the handshake is complete. What it sends until
            // then is queued.
            return service.Accept(path, New<ChannelHandle>(context.lock(), webSocket, std::move(peer)));
        }
        Respond(request.method() == http::verb::get ? service.Get(path) : HttpResponse{405});
    }
    void Respond(const HttpResponse& answer) {
        response.result(answer.Status);
        response.set(http::field::content_type, "application/json");
        response.keep_alive(false);
        response.body() = answer.Body;
        // Sets the content length from the body, so the body must be in place first.
        response.prepare_payload();
        // The handler does nothing but keep the visit, and with it the response, alive until the
        // write is over. Then the socket closes.
        http::async_write(socket, response, Moved([self = shared_from_this()](Failure, std::size_t) {}));
    }

    NetworkService& service;
    // Weak because a visit lives in handlers that the context itself holds; a strong reference
    // would keep both alive for good.
    std::weak_ptr<void> context;
    Tcp::socket socket;
    asio::steady_timer timer;
    std::shared_ptr<void> place;
    const ServerLimits limits;
    beast::flat_buffer buffer;
    http::request_parser<http::string_body> parser;
    http::response<http::string_body> response;
};

}  // namespace

struct SocketNetwork::State {
    /// Made on first use, since reading the system's certificates takes a while.
    asio::ssl::context& Tls() {
        if (!TlsContext) TlsContext.emplace(asio::ssl::context::tls_client).set_default_verify_paths();
        return *TlsContext;
    }
    template <class Stream, class... Args>
    std::shared_ptr<Channel> Open(const Endpoint& endpoint, Args&... args) {
        const auto socket = std::make_shared<WebSocket<Stream>>(Io, args...);
        // Dialing cannot be part of the constructor, because shared_from_this works only once a
        // shared pointer owns the socket.
        socket->Dial(std::make_shared<Dialer>(Io, endpoint));
        std::erase_if(Channels, [](const auto& channel) { return channel.expired(); });
        Channels.push_back(socket);
        return socket;
    }
    bool IsSending() const {
        return std::ranges::any_of(Channels, [](const std::weak_ptr<SocketChannel>& channel) {
            return !channel.expired() && channel.lock()->IsSending();
        });
    }

    // Declared before Io, so that it is destroyed after the pending operations and the secure
    // streams that they hold.
    std::optional<asio::ssl::context> TlsContext;
    asio::io_context Io;
    std::vector<std::weak_ptr<SocketChannel>> Channels;
};

SocketNetwork::SocketNetwork() : state(std::make_shared<State>()) {}

SocketNetwork::~SocketNetwork() {
    // Runs the handlers until no channel has anything left to send, the deadline passes or no work
    // remains.
    Log::Guard("Flushing the connections", [this] {
        const auto deadline = std::chrono::steady_clock::now() + kFlushTimeout;
        state->Io.restart();
        while (state->IsSending() && state->Io.run_one_until(deadline) > 0) continue;
    });
}

// The loopback interface counts: the server is often on this machine.
Reachability SocketNetwork::GetReachability() {
    ifaddrs* interfaces = nullptr;
    // If the interfaces cannot be listed, the network is taken to be reachable.
    if (getifaddrs(&interfaces) != 0) return Reachability::LocalNetwork;
    bool isUp = false;
    for (const ifaddrs* each = interfaces; each; each = each->ifa_next)
        isUp |= (each->ifa_flags & IFF_UP) != 0;
    freeifaddrs(interfaces);
    return isUp ? Reachability::LocalNetwork : Reachability::None;
}

// Returns before the connection exists. A failure to connect shows later, as a close code on the
// channel.
Ptr<Channel> SocketNetwork::Connect(const Endpoint& endpoint) {
    const auto socket = endpoint.IsSecure ? state->Open<SecureStream>(endpoint, state->Tls())
                                          : state->Open<PlainStream>(endpoint);
    return New<ChannelHandle>(state, socket);
}

Ptr<HttpExchange> SocketNetwork::Get(const Endpoint& endpoint, double timeoutSeconds) {
    const auto dialer = std::make_shared<Dialer>(state->Io, endpoint);
    if (!endpoint.IsSecure) {
        return std::make_shared<WebDownload<PlainStream>>(state->Io)->Start(dialer, timeoutSeconds);
    }
    return std::make_shared<WebDownload<SecureStream>>(state->Io, state->Tls())
        ->Start(dialer, timeoutSeconds);
}

// Handlers run only in here and in the destructor's flush, on the thread that calls, so the
// connections need no locks.
void SocketNetwork::Poll() {
    RunReady(state->Io);
}

struct SocketServer::State : std::enable_shared_from_this<State> {
    // The configured maximum is cut to what the descriptors allow: 5000 wanted under a limit of
    // 1024 descriptors gives 896.
    State(NetworkService& service, const ServerLimits& limits)
        : Service(service),
          Places(std::make_shared<Admissions>(std::min(limits.MostConnections, RaiseDescriptorLimit()),
                                              limits.MostPerAddress)),
          Limits(limits) {}

    void Listen(const Endpoint& address) {
        const auto found =
            Tcp::resolver(Io).resolve(address.Host, std::to_string(address.Port), Tcp::resolver::passive);
        Acceptor = Tcp::acceptor(Io, found.begin()->endpoint());
    }
    // After a failure, such as running out of descriptors, accepting rests a while rather than spin. A
    // connection that finds no room is closed at once.
    void Accept() {
        // Called on every poll, but does nothing while an accept is pending or resting. Rest
        // leaves the flag set for that reason.
        if (std::exchange(IsAccepting, true)) return;
        Acceptor.async_accept([this](Failure failure, Tcp::socket socket) {
            if (failure) return Rest();
            IsAccepting = false;
            Failure ignored;
            if (std::shared_ptr<void> place = Places->Admit(socket.remote_endpoint(ignored).address())) {
                std::make_shared<Visit>(Service, std::move(socket), weak_from_this(), std::move(place),
                                        Limits)
                    ->Start();
            }
            Accept();
        });
    }

    void Rest() {
        RestTimer.expires_after(kAcceptRest);
        RestTimer.async_wait([this](Failure cancelled) {
            IsAccepting = false;
            if (!cancelled) Accept();
        });
    }

    NetworkService& Service;
    const std::shared_ptr<Admissions> Places;
    const ServerLimits Limits;
    // The acceptor and the timer are built on this context, so it must be declared before them.
    asio::io_context Io;
    Tcp::acceptor Acceptor{Io};
    asio::steady_timer RestTimer{Io};
    bool IsAccepting = false;
};

SocketServer::SocketServer(NetworkService& service, const Endpoint& address, const ServerLimits& limits)
    : state(std::make_shared<State>(service, limits)) {
    try {
        state->Listen(address);
    } catch (const boost::system::system_error& failure) {
        throw Error("Cannot listen on {}: {}", address.Authority(), failure.code().message());
    }
}

SocketServer::~SocketServer() = default;

// Asked of the socket itself, so a server that was given port 0 reports the port that the system
// chose.
Endpoint SocketServer::Address() const {
    const Tcp::endpoint local = state->Acceptor.local_endpoint();
    return {.Host = local.address().to_string(), .Port = local.port()};
}

void SocketServer::Poll(double waitSeconds) {
    state->Accept();
    state->Io.restart();
    // Sleeps until a first handler has run or the time is up. The call after it runs whatever else
    // is ready without waiting, so an idle server costs little and a busy one catches up.
    state->Io.run_one_for(ToDuration(waitSeconds));
    RunReady(state->Io);
}

}  // namespace vm
