/*
 * Carries channels and requests inside one process, and can wrap a network to make it slow,
 * stalled or offline. Two PipeEnds share two Inboxes crosswise, so that sending on one end is
 * adding to the inbox of the other. UnreliableNetwork gives its client a LineEnd over a Line,
 * which queues parcels in both directions until they are due. Incoming parcels move only in Poll,
 * so nothing arrives over a Line unless Poll keeps being called.
 */
#include "online/LocalNetwork.h"

#include "core/Time.h"

namespace vm {
namespace {

/// What has reached one end of a channel.
struct Inbox {
    void Add(std::string message) {
        if (!CloseCode) Messages.push_back(std::move(message));
    }
    std::optional<std::string> Take() {
        if (Messages.empty()) return {};
        std::string message = std::move(Messages.front());
        Messages.pop_front();
        return message;
    }
    // The first code wins: after End(1000), End(1006) changes nothing. That lets the destructors
    // close again without harm to the code.
    void End(int code) { CloseCode = CloseCode.value_or(code); }
    void Discard(int code) {
        Messages.clear();
        End(code);
    }
    // The code stays hidden while messages wait, so a reader gets them all before it learns of the
    // end.
    std::optional<int> ClosedWith() const { return Messages.empty() ? CloseCode : std::nullopt; }

    std::deque<std::string> Messages;
    std::optional<int> CloseCode;
};

/// One end of a channel whose other end is in the same process.
class PipeEnd final : public Channel {
public:
    PipeEnd(Ptr<Inbox> own, Ptr<Inbox> peer) : own(std::move(own)), peer(std::move(peer)) {}
    ~PipeEnd() override { Close(CloseCode::kAbnormal); }

    void Send(std::string message) override {
        // A message of exactly kLongestMessage still passes. A longer one is not delivered, and
        // both ends close with kTooBig.
        if (message.size() > kLongestMessage) return Close(CloseCode::kTooBig);
        peer->Add(std::move(message));
    }
    std::optional<std::string> Receive() override { return own->Take(); }
    void Close(int code) override {
        // This end loses its unread messages, while the peer keeps its own and sees the code after
        // them.
        own->Discard(code);
        peer->End(code);
    }
    std::optional<int> ClosedWith() override { return own->ClosedWith(); }

private:
    Ptr<Inbox> own;
    Ptr<Inbox> peer;
};

/// A message on its way, or the end of its channel.
struct Parcel {
    double SentAt;
    std::string Message;
    std::optional<int> CloseCode;
};

}  // namespace

Ptr<Channel> LocalNetwork::Connect(const Endpoint& endpoint) {
    const auto clientInbox = New<Inbox>();
    const auto serverInbox = New<Inbox>();
    const auto serverEnd = New<PipeEnd>(serverInbox, clientInbox);
    // For another host nobody takes serverEnd. It is destroyed on return and closes with
    // kAbnormal, so the client gets a channel that has already ended instead of null.
    if (endpoint.Host == ServiceAddress().Host) service.Accept(endpoint.Path, serverEnd);
    return New<PipeEnd>(clientInbox, serverInbox);
}

Ptr<HttpExchange> LocalNetwork::Get(const Endpoint& endpoint, double) {
    if (endpoint.Host != ServiceAddress().Host) return New<HttpExchange>(std::nullopt, "Unknown host");
    return New<HttpExchange>(service.Get(endpoint.Path));
}

/// A channel of the underlying network, with the traffic that is being held back in both directions.
struct UnreliableNetwork::Line {
    // Takes in what the actual channel has, hands over what is due and sends what is due. A null
    // Actual afterwards marks the line as finished, and Poll then removes it.
    void Pump() {
        if (!Actual) return;
        while (auto message = Actual->Receive()) Incoming.push_back({Time::Real(), std::move(*message)});
        // The channel goes on reporting its code, so HasSeenEnd lets the end be queued once. It
        // queues behind the messages and is delayed as they are.
        if (const auto code = Actual->ClosedWith(); code && !std::exchange(HasSeenEnd, true)) {
            Incoming.push_back({Time::Real(), {}, code});
        }
        for (; IsDue(Incoming); Incoming.pop_front()) {
            Parcel& parcel = Incoming.front();
            parcel.CloseCode ? Arrived.End(*parcel.CloseCode) : Arrived.Add(std::move(parcel.Message));
        }
        SendDue();
        // Held-back outgoing parcels keep the channel alive, so that a close by the client still
        // follows its last messages out.
        if (Arrived.CloseCode && Outgoing.empty()) Actual = nullptr;
    }
    void Post(Parcel parcel) {
        if (!Actual || Arrived.CloseCode) return;
        Outgoing.push_back(std::move(parcel));
        SendDue();
    }
    void SendDue() {
        for (; IsDue(Outgoing); Outgoing.pop_front()) {
            Parcel& parcel = Outgoing.front();
            parcel.CloseCode ? Actual->Close(*parcel.CloseCode) : Actual->Send(std::move(parcel.Message));
        }
    }
    // Testing the front alone keeps the order. With a Delay of 0.1, a parcel sent at 5.0 is due at
    // 5.1, or at 6.0 if a stall lasts until then.
    bool IsDue(const std::deque<Parcel>& parcels) const {
        return !parcels.empty() && Time::Real() >= std::max(parcels.front().SentAt + Delay, StallEnd);
    }
    // Parcels still queued are never delivered, since Pump does nothing without Actual. Messages
    // in Arrived can still be read before the code shows.
    void Cut() {
        Actual = nullptr;
        Arrived.End(CloseCode::kAbnormal);
    }

    Ptr<Channel> Actual;
    double Delay = 0;
    double StallEnd = 0;
    std::deque<Parcel> Outgoing;
    std::deque<Parcel> Incoming;
    Inbox Arrived;
    bool HasSeenEnd = false;
};

/// What the client holds of a line.
class UnreliableNetwork::LineEnd final : public Channel {
public:
    explicit LineEnd(Ptr<Line> line) : line(std::move(line)) {}
    ~LineEnd() override { Close(CloseCode::kAbnormal); }

    void Send(std::string message) override { line->Post({Time::Real(), std::move(message)}); }
    std::optional<std::string> Receive() override { return line->Arrived.Take(); }
    void Close(int code) override {
        // Must come before Discard, as Post refuses parcels once Arrived has a code. For the same
        // reason a second Close posts nothing.
        line->Post({Time::Real(), {}, code});
        line->Arrived.Discard(code);
    }
    std::optional<int> ClosedWith() override { return line->Arrived.ClosedWith(); }

private:
    Ptr<Line> line;
};

void UnreliableNetwork::Stall(double seconds) {
    stallEnd = Time::Real() + seconds;
    // Open lines need their own copy; lines opened later and requests take the end from the
    // network.
    for (const Ptr<Line>& line : lines) line->StallEnd = stallEnd;
}

void UnreliableNetwork::DropConnections() {
    for (const Ptr<Line>& line : std::exchange(lines, {})) line->Cut();
}

void UnreliableNetwork::SetOffline(bool offline) {
    isOffline = offline;
    if (offline) DropConnections();
}

Reachability UnreliableNetwork::GetReachability() {
    return isOffline ? Reachability::None : network->GetReachability();
}

Ptr<Channel> UnreliableNetwork::Connect(const Endpoint& endpoint) {
    // The arguments fill Actual, Delay and StallEnd, in the order of the fields. Offline, the line
    // is cut at once, so the caller gets a channel that ended with kAbnormal.
    const auto line = New<Line>(isOffline ? nullptr : network->Connect(endpoint), latency / 2, stallEnd);
    isOffline ? line->Cut() : lines.push_back(line);
    return New<LineEnd>(line);
}

Ptr<HttpExchange> UnreliableNetwork::Get(const Endpoint& endpoint, double timeoutSeconds) {
    if (isOffline) return New<HttpExchange>(std::nullopt, "The network is unreachable");
    exchanges.push_back({.Actual = network->Get(endpoint, timeoutSeconds),
                         .Seen = New<HttpExchange>(),
                         .Earliest = Time::Real() + latency,
                         .Deadline = Time::Real() + timeoutSeconds});
    return exchanges.back().Seen;
}

void UnreliableNetwork::Poll() {
    network->Poll();
    for (const Ptr<Line>& line : lines) {
        // Set on each poll so that a new latency reaches lines already open.
        line->Delay = latency / 2;
        line->Pump();
    }
    std::erase_if(lines, [](const Ptr<Line>& line) { return !line->Actual; });
    for (const DelayedExchange& exchange : exchanges) Advance(exchange);
    std::erase_if(exchanges, [](const DelayedExchange& exchange) { return exchange.Seen->IsDone(); });
}

void UnreliableNetwork::Advance(const DelayedExchange& exchange) const {
    // An exchange not yet done is copied too, which leaves Seen unfinished until a later poll. The
    // deadline counts while the answer is held back: with a timeout of 10 seconds and a stall of
    // 15, the caller sees a failure at 10.
    if (Time::Real() >= std::max(exchange.Earliest, stallEnd)) {
        *exchange.Seen = *exchange.Actual;
    } else if (Time::Real() >= exchange.Deadline) {
        exchange.Seen->Failure = "The request timed out";
    }
}

}  // namespace vm
