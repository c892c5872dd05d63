// The transport under everything online, in two forms that carry the same bytes: SocketNetwork and
// LocalNetwork. Nothing here calls back: whoever holds a channel or a request asks it for news.
// Game code uses Online.h and the clients beside it instead.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Codec.h"
#include "core/Ptr.h"

namespace vm {

enum class Reachability { None, CarrierData, LocalNetwork };

/// WebSocket close codes.
namespace CloseCode {
constexpr int kNormal = 1000;
/// The connection ended without a goodbye, or was never made.
constexpr int kAbnormal = 1006;
constexpr int kMalformed = 1007;
constexpr int kTooBig = 1009;
constexpr int kServerError = 1011;
constexpr int kTryAgain = 1013;
constexpr int kUpdateRequired = 4001;
constexpr int kSeatTakenOver = 4002;
}  // namespace CloseCode

/// A longer message closes its channel.
constexpr std::size_t kLongestMessage = 4 << 20;
/// Before its sender has signed in, a longer message closes its channel unread.
constexpr std::size_t kLongestGreeting = 64 << 10;
// A request to the backend, and a seated player's message to its room, are far shorter than what the client
// is sent. Each limit is several times the most that the game sends; a longer message closes its channel
// unread, and one that holds more values is read no further.
constexpr CodecLimits kRequestLimits{.Bytes = 128 << 10, .Values = 2048};
constexpr CodecLimits kRoomMessageLimits{.Bytes = 16 << 10, .Values = 2048};
/// What the game's own servers send the client: as long as any message, and of any count.
constexpr CodecLimits kServerMessageLimits{.Bytes = kLongestMessage, .Values = kTrustedLimits.Values};

/// One end of an ordered stream of messages. Dropping it is closing it with kAbnormal.
class Channel {
public:
    virtual ~Channel() = default;

    /// May be called while the channel is still connecting. Does nothing once it is closed.
    virtual void Send(std::string message) = 0;
    /// The next message that has arrived.
    virtual std::optional<std::string> Receive() = 0;
    /// What was sent before still goes out. Nothing more is received.
    virtual void Close(int code) = 0;
    /// The close code, once the channel is closed and all its messages have been received.
    virtual std::optional<int> ClosedWith() = 0;
    /// Where the other end connected from, as a server sees it: an IP address over sockets, and empty in
    /// one process.
    virtual std::string PeerAddress() const { return {}; }
};

/// What a web server answered.
struct HttpResponse {
    int Status = 0;
    std::string Body;

    bool IsSuccess() const { return Status >= 200 && Status < 300; }
};

/// A request under way. It ends with a response, or with a failure of the transport.
struct HttpExchange {
    std::optional<HttpResponse> Response;
    std::string Failure;

    bool IsDone() const { return Response || !Failure.empty(); }
};

/// A web or WebSocket address, taken apart.
struct Endpoint {
    /// Without a scheme it is not secure. Throws for what is no address.
    static Endpoint Parse(std::string_view address);
    /// HOST:PORT
    std::string Authority() const;

    bool IsSecure = false;
    std::string Host;
    int Port = 80;
    std::string Path = "/";
};

/// How a client reaches servers.
class Network {
public:
    virtual ~Network() = default;

    virtual Reachability GetReachability() = 0;
    virtual Ptr<Channel> Connect(const Endpoint& endpoint) = 0;
    virtual Ptr<HttpExchange> Get(const Endpoint& endpoint, double timeoutSeconds) = 0;
    /// Moves what can be moved without waiting.
    virtual void Poll() = 0;
};

/// What a server offers to whoever reaches it, over either form of the network.
class NetworkService {
public:
    virtual ~NetworkService() = default;

    virtual void Accept(std::string_view path, Ptr<Channel> channel) = 0;
    virtual HttpResponse Get(std::string_view path) = 0;
};

}  // namespace vm
