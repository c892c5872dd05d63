// The network over real sockets: WebSocket and HTTP. Work is done only inside Poll, on the caller's thread.
#pragma once

#include "online/Network.h"

namespace vm {

/// The client's side. A secure endpoint must have a certificate that the system trusts, for its name.
class SocketNetwork : public Network {
public:
    SocketNetwork();
    /// Gives what is still being sent a moment to get out.
    ~SocketNetwork() override;

    Reachability GetReachability() override;
    Ptr<Channel> Connect(const Endpoint& endpoint) override;
    Ptr<HttpExchange> Get(const Endpoint& endpoint, double timeoutSeconds) override;
    void Poll() override;

private:
    struct State;
    std::shared_ptr<State> state;
};

/// What peers may take of a server.
struct ServerLimits {
    /// Open connections in all, as far as the system's descriptors allow.
    int MostConnections = 4096;
    /// Open connections from one address. More are closed as soon as they arrive.
    int MostPerAddress = 64;
    /// A WebSocket message that has begun to arrive must be whole within this.
    double MessageSeconds = 30;
    /// A WebSocket message from a peer that announces more closes its connection with kTooBig, unread.
    std::size_t LongestMessage = kLongestMessage;
};

/// Offers a service, which must outlive it, on a port. It speaks no TLS.
class SocketServer {
public:
    /// Port 0 takes any free one. Throws when it cannot listen.
    SocketServer(NetworkService& service, const Endpoint& address, const ServerLimits& limits = {});
    ~SocketServer();

    Endpoint Address() const;
    /// Waits at most so long for something to happen, then does all that is ready.
    void Poll(double waitSeconds);

private:
    struct State;
    std::shared_ptr<State> state;
};

}  // namespace vm
