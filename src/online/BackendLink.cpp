/*
 * Carries requests and listeners over one connection, matching each answer to its sender by a
 * rising id. Requests wait in pending until answered and listeners stay in watches, so a new
 * connection can be given everything still open. Update drives the rest: it runs deferred actions,
 * reads messages, notices a loss or a long silence and reconnects. Replies reach callers from
 * there, not from inside the call that sent the request.
 */
#include "online/BackendLink.h"

#include "core/Codec.h"
#include "core/Log.h"
#include "core/ProcessState.h"

namespace vm {
namespace {

constexpr double kFirstRetrySeconds = 0.25;
constexpr int kMostRetryDoublings = 4;
constexpr const char* kOffline = "The Internet connection appears to be offline.";

ProcessState<BackendLink> theLink;

/// As the backend reads it: a request that it refuses unread would close every connection it is sent on.
bool IsWithinLimits(const std::string& frame) {
    try {
        MessagePack::Decode(frame, kRequestLimits);
        return true;
    } catch (const CodecError&) {
        return false;
    }
}

std::string Frame(std::int64_t id, const Dict& request) {
    const Dict frame{{"id", id}};
    frame.SetAll(request);
    return MessagePack::Encode(frame);
}

std::string ResumeFrame(std::int64_t id, const std::string& token) {
    return Frame(id, {{"op", "auth.resume"}, {"token", token}});
}

}  // namespace

BackendWatch::~BackendWatch() {
    if (link) link->Unwatch(id);
}

BackendLink& BackendLink::Get() {
    return *theLink;
}

void BackendLink::Send(const Dict& request, OnLoss onLoss, Callback<void(const BackendReply&)> onReply) {
    const std::int64_t id = ++lastId;
    std::string frame = Frame(id, request);
    if (!IsWithinLimits(frame)) {
        return Defer(Unowned([onReply] { onReply({.Error = "The request is too large"}); }));
    }
    // Sent before it is stored: Transmit may call Open, which sends all that is pending, and an
    // entry made earlier would go out twice. With no channel the entry waits for the next Open.
    Transmit(frame);
    pending[id] = {std::move(frame), onLoss, std::move(onReply), Token};
}

Task<Value> BackendLink::Ask(const Dict& request) {
    const TaskSource<Value> source;
    Send(request, OnLoss::Fail,
         Unowned([source](const BackendReply& reply) { Settle(source, reply, reply.Result); }));
    return source.GetTask();
}

Task<> BackendLink::Write(const Dict& request, Action onAnswered) {
    const TaskSource<> source;
    Send(request, OnLoss::SendAgain, Unowned([source, onAnswered](const BackendReply& reply) {
             onAnswered();
             Settle(source, reply);
         }));
    return source.GetTask();
}

Subscription BackendLink::Watch(const Dict& request, Ptr<BackendWatch> watch) {
    watch->link = this;
    watch->id = ++lastId;
    watch->frame = Frame(watch->id, request);
    Transmit(watch->frame);
    watches[watch->id] = watch;
    return Subscription(watch);
}

void BackendLink::Unwatch(std::int64_t id) {
    // A refused listener has already left the map, so the backend is not told to drop it again.
    if (watches.erase(id) && channel) channel->Send(Frame(id, {{"op", "unwatch"}}));
}

Endpoint BackendLink::Resolve(std::string_view address) const {
    const Endpoint named = Endpoint::Parse(address);
    Endpoint actual = named.Host.ends_with(".example") ? Server : named;
    actual.Path = named.Path;
    return actual;
}

Ptr<Channel> BackendLink::Connect(const Endpoint& endpoint) const {
    return Transport ? Transport->Connect(endpoint) : nullptr;
}

void BackendLink::Transmit(const std::string& frame) {
    if (!channel) Open();
    if (channel) channel->Send(frame);
}

// Listeners go before the repeated writes, so that each hears of a write before the write is answered.
void BackendLink::Open() {
    Endpoint endpoint = Server;
    endpoint.Path = "/backend";
    channel = Connect(endpoint);
    if (!channel) return;
    secondsUnanswered = 0;

    SendForEarlierSignIns();
    const std::int64_t resumeId = ++lastId;
    if (!Token.empty()) channel->Send(ResumeFrame(resumeId, Token));
    for (const auto& [id, watch] : watches) channel->Send(watch->frame);
    for (const auto& [id, request] : pending) {
        // Requests under another token went out above; those made with no sign-in travel under the
        // current one.
        if (request.Token.empty() || request.Token == Token) channel->Send(request.Frame);
    }
    if (Token.empty()) return;
    // Stored after the loop, which would otherwise send its empty frame. Only a success without a
    // result counts as a refusal: a loss gives an error and keeps the user signed in. The captured
    // token keeps a late answer from ending a newer sign-in.
    pending[resumeId] = {
        {}, OnLoss::Fail, {this, [this, token = Token](const BackendReply& reply) {
                               if (reply.Error.empty() && !reply.Result.HasValue() && token == Token) {
                                   OnTokenRefused();
                               }
                           }}};
}

// A request made before a sign-out, or before signing in as another, arrives as the player who made it: each
// such sign-in has a session of its own on the new connection, which then signs out.
void BackendLink::SendForEarlierSignIns() {
    std::string session;
    const auto endSession = [&] {
        if (!session.empty()) channel->Send(Frame(++lastId, {{"op", "auth.signOut"}}));
    };
    // The map runs in order of sending. With pending tokens A, A, B and current token C, this
    // sends resume A, both requests, sign-out, resume B and its request, and leaves the last
    // sign-out to the call below.
    for (const auto& [id, request] : pending) {
        if (request.Token.empty() || request.Token == Token) continue;
        if (request.Token != session) {
            endSession();
            session = request.Token;
            channel->Send(ResumeFrame(++lastId, session));
        }
        channel->Send(request.Frame);
    }
    endSession();
}

void BackendLink::Update(double seconds) {
    RunDeferred();
    if (!Transport) return HandleLoss();
    if (channel) {
        // Measures silence, not the age of a request: any message resets it in ReceiveAll, so
        // after a 31-second stall an answer already waiting still saves the connection.
        secondsUnanswered = pending.empty() ? 0 : secondsUnanswered + seconds;
        ReceiveAll();
        if (channel->ClosedWith() || secondsUnanswered > kAnswerTimeout) HandleLoss();
    } else if (!pending.empty() || !watches.empty()) {
        secondsToRetry -= seconds;
        if (secondsToRetry <= 0) Open();
    }
}

void BackendLink::ReceiveAll() {
    while (const std::optional<std::string> message = channel->Receive()) {
        secondsUnanswered = 0;
        failedAttempts = 0;
        try {
            Dispatch(MessagePack::Decode(*message, kServerMessageLimits).AsDict());
        } catch (const Error& failure) {
            Log::Warning("The backend sent a malformed frame: {}", failure.what());
            channel->Close(CloseCode::kMalformed);
        }
        RunDeferred();
    }
}

void BackendLink::Dispatch(const Dict& frame) {
    const std::int64_t id = frame.At("id").AsLong();
    const BackendReply reply{frame["result"], frame.GetString("error")};
    // Taken out before the callback, which may send new requests; a repeated answer then finds
    // nothing. Answers to ids in neither map, such as those of resumed earlier sessions, are
    // ignored.
    if (const auto request = pending.extract(id)) {
        Log::Guard("Backend reply", [&] { request.mapped().OnReply(reply); });
    } else if (const auto found = watches.find(id); found != watches.end()) {
        // Holds the listener through its own callback, which may drop the last subscription.
        const Ptr<BackendWatch> watch = found->second.Share();
        if (!reply.Error.empty()) watches.erase(found);
        Log::Guard("Backend listener", [&] {
            try {
                reply.Error.empty() ? watch->OnEvent(frame["event"]) : watch->OnRefused(reply.Error);
            } catch (const ValueError& failure) {
                // Others write the data too: what does not read is theirs to mend, not this client's fault.
                Log::Warning("An event from the backend does not read: {}", failure.what());
            }
        });
    }
}

void BackendLink::RunDeferred() {
    // Actions deferred meanwhile go to the emptied list and wait for the next run.
    for (const Action& action : std::exchange(deferred, {})) Log::Guard("Backend listener", action);
}

void BackendLink::HandleLoss() {
    channel = nullptr;
    // Gives 0.25, 0.5, 1, 2 and then 4 seconds for further failures in a row; a received message
    // starts the series over.
    secondsToRetry = kFirstRetrySeconds * (1 << std::min(failedAttempts, kMostRetryDoublings));
    ++failedAttempts;
    std::erase_if(pending, [this](const auto& entry) {
        const Pending& request = entry.second;
        if (request.IfLost == OnLoss::SendAgain) return false;
        // Deferred because the callback may call Send, which would change pending during the
        // erasure.
        Defer(Unowned([onReply = request.OnReply] { onReply({.Error = kOffline}); }));
        return true;
    });
    RunDeferred();
}

}  // namespace vm
