// The client's way onto the network. All of it is process state, and every completion and notice of this
// layer arrives from Update, never inside the call that asked for it.
//
// The deployment's own hosts are those under ".example", such as "prod.vaultmarch.example". Whatever the
// scheme and port, they all stand for the server that the program joined, embedded or not.
#pragma once

#include "core/Task.h"
#include "online/Network.h"

namespace vm {

/// A request did not get through, or the backend would not take it.
class OnlineError : public Error {
public:
    using Error::Error;
};

/// Keeps a listener attached until it is stopped, assigned over, or its last copy is dropped. Stopping
/// discards the events that are still on their way.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(Ptr<Object> listener) : listener(std::move(listener)) {}

    explicit operator bool() const { return static_cast<bool>(listener); }
    void Stop() { listener = nullptr; }

private:
    Ptr<Object> listener;
};

namespace Online {

/// The program calls it once a start, before the first frame. Until then the device is offline.
void Join(Ptr<Network> network, Endpoint server);
/// The program calls it before every frame, and also while the game is paused.
void Update();

Reachability GetReachability();

}  // namespace Online

namespace Http {

/// Fails with OnlineError when no answer comes. An error status is an answer.
Task<HttpResponse> Get(const std::string& url, double timeoutSeconds = 10);

}  // namespace Http
}  // namespace vm
