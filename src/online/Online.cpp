/*
 * Drives the client's online layer from Update, which polls the transport, settles finished web
 * requests, and then moves the backend link and the rooms on. Http::Get only queues a Download,
 * whose task waits for that settling, and Functions::Call goes out as a request of the backend
 * link. Join stores the transport and server in BackendLink, where the rest finds them.
 */
#include "online/Online.h"

#include "core/ProcessState.h"
#include "online/BackendLink.h"
#include "online/Functions.h"
#include "online/Rooms.h"

namespace vm {
namespace {

/// A longer gap between updates means that this process stood still, which says nothing of the server.
constexpr double kLongestCountedGap = 1;

/// A web request, and the task that waits for it.
struct Download {
    Ptr<HttpExchange> Exchange;
    TaskSource<HttpResponse> Source;
};

/// What Update works on.
struct Polling {
    std::vector<Download> Downloads;
    double LastUpdate = Time::Real();
};

ProcessState<Polling> polling;

bool TryFinish(const Download& download) {
    const HttpExchange& exchange = *download.Exchange;
    if (!exchange.IsDone()) return false;
    // Failure is empty when a response came. The blank response merely fills the place when none
    // did.
    Settle(download.Source, {.Error = exchange.Failure}, exchange.Response.value_or(HttpResponse()));
    return true;
}

Ptr<HttpExchange> StartExchange(const std::string& url, double timeoutSeconds) {
    const BackendLink& link = BackendLink::Get();
    try {
        if (!link.Transport) throw OnlineError("The network is unreachable");
        return link.Transport->Get(link.Resolve(url), timeoutSeconds);
    } catch (const Error& failure) {
        // A missing network or a bad address becomes an exchange that has already failed, so the
        // caller hears of it through the task and not by a throw.
        return New<HttpExchange>(std::nullopt, failure.what());
    }
}

}  // namespace

void Online::Join(Ptr<Network> network, Endpoint server) {
    BackendLink::Get().Transport = std::move(network);
    BackendLink::Get().Server = std::move(server);
}

void Online::Update() {
    const double now = Time::Real();
    // A gap of 0.016 counts in full, one of 30 seconds as 1, and a clock that went back as 0.
    const double seconds = std::clamp(now - std::exchange(polling->LastUpdate, now), 0.0, kLongestCountedGap);
    BackendLink& link = BackendLink::Get();
    if (link.Transport) link.Transport->Poll();
    // Comes after Poll, which may bring the answers. TryFinish settles a task and returns true in
    // one step, so each is settled once and then dropped.
    std::erase_if(polling->Downloads, TryFinish);
    link.Update(seconds);
    RoomClient::UpdateRooms(seconds);
}

Reachability Online::GetReachability() {
    const Ptr<Network>& network = BackendLink::Get().Transport;
    return network ? network->GetReachability() : Reachability::None;
}

Task<HttpResponse> Http::Get(const std::string& url, double timeoutSeconds) {
    polling->Downloads.push_back({StartExchange(url, timeoutSeconds)});
    return polling->Downloads.back().Source.GetTask();
}

Task<Value> Functions::Call(const std::string& name, const Dict& request) {
    return BackendLink::Get().Ask({{"op", "call"}, {"name", name}, {"data", request}});
}

}  // namespace vm
