#pragma once

#include <deque>
#include <vector>

#include "online/Network.h"

namespace vm {

/// The network inside one process: it leads to one service, which must outlive it, and nowhere else.
class LocalNetwork : public Network {
public:
    explicit LocalNetwork(NetworkService& service) : service(service) {}

    static Endpoint ServiceAddress() { return {.Host = "embedded"}; }

    Reachability GetReachability() override { return Reachability::LocalNetwork; }
    Ptr<Channel> Connect(const Endpoint& endpoint) override;
    Ptr<HttpExchange> Get(const Endpoint& endpoint, double timeoutSeconds) override;
    void Poll() override {}

private:
    NetworkService& service;
};

/// Either form of the network, with the troubles of a real one on demand. Times are on the real clock.
class UnreliableNetwork : public Network {
public:
    explicit UnreliableNetwork(Ptr<Network> network) : network(std::move(network)) {}

    /// Of a round trip.
    void SetLatency(double seconds) { latency = seconds; }
    /// Holds all traffic back for a while, and loses none.
    void Stall(double seconds);
    /// Cuts every channel, with whatever is on its way.
    void DropConnections();
    void SetOffline(bool offline);

    Reachability GetReachability() override;
    Ptr<Channel> Connect(const Endpoint& endpoint) override;
    Ptr<HttpExchange> Get(const Endpoint& endpoint, double timeoutSeconds) override;
    void Poll() override;

private:
    struct Line;
    class LineEnd;

    /// A request, and what its caller sees of it.
    struct DelayedExchange {
        Ptr<HttpExchange> Actual;
        Ptr<HttpExchange> Seen;
        double Earliest;
        double Deadline;
    };

    void Advance(const DelayedExchange& exchange) const;

    Ptr<Network> network;
    std::vector<Ptr<Line>> lines;
    std::vector<DelayedExchange> exchanges;
    double latency = 0;
    double stallEnd = 0;
    bool isOffline = false;
};

}  // namespace vm
